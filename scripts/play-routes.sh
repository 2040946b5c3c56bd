#!/usr/bin/env bash
# Plays the whole game headless with the autoplay bot under several ways of choosing: random (three
# seeds) and each of the four crew members followed whenever their button is lit. Prints one line per
# run with the episodes it played and whether it reached the finished game without an error line.
#   scripts/play-routes.sh [BUILD_DIR] [UNTIL]      (defaults: build/release, finishedSeason3)
set -uo pipefail
build=${1:-build/release}
until=${2:-finishedSeason3}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# A choice file that names one crew member at every scene of every episode (unlit: the bot picks at random).
choices_for() {
    python3 - "$1" <<'PY'
import json, sys
crew = sys.argv[1]
print(json.dumps({"shop": "exit", **{f"s{s}e{e}/{n}": crew for s, count in ((1, 10), (2, 13), (3, 15))
                                      for e in range(1, count + 1) for n in range(1, 7)}}))
PY
}

runs=(random:1 random:2 random:3 ein:1 rosie:1 sarge:1 lacie:1)
status=0
for run in "${runs[@]}"; do
    how=${run%%:*}
    seed=${run##*:}
    choices=random
    if [ "$how" != random ]; then
        choices="$out/$how.json"
        choices_for "$how" >"$choices"
    fi
    log="$out/$how-$seed.log"
    "$build/vantorel" --headless --autoplay --seed "$seed" --choices "$choices" --until "$until" \
        --documents "$out/docs-$how-$seed" >"$log" 2>&1
    code=$?
    played=$(grep -o 'episode s[0-9]*e[0-9]*[a-z]* started' "$log" | awk '{print $2}' | tr '\n' ' ')
    result=$(grep -E 'AUTOPLAY: (reached|did not reach)' "$log" | sed 's/AUTOPLAY: //')
    errors=$(grep -c -v '^AUTOPLAY:' "$log" | tr -d ' ')
    echo "$how seed $seed: exit $code; $result; other lines $errors"
    echo "    $played"
    [ "$code" -eq 0 ] || status=1
done
exit $status
