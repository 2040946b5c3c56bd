#!/usr/bin/env bash
# Kills the autoplaying game with SIGKILL at random moments and, after each kill, checks that every file
# in its documents directory parses, that nothing was kept aside as damaged, and that no completed
# episode recorded before the kill is gone. The next run starts from what the killed one left.
#   bash scripts/crash-consistency.sh [KILLS] [MAX_SECONDS] [GAME]
#   short form (CI):  bash scripts/crash-consistency.sh 12 3
#   long form:        bash scripts/crash-consistency.sh 500 15
set -uo pipefail
cd "$(dirname "$0")/.."
kills="${1:-500}"
max="${2:-15}"
game="${3:-build/release/vantorel}"
[ -x "$game" ] || { echo "CRASH: $game is missing; build the release preset first" >&2; exit 2; }
work="$(mktemp -d "${TMPDIR:-/tmp}/vantorel-crash.XXXXXX")"
trap 'rm -rf "$work"' EXIT
docs="$work/documents"
mkdir -p "$docs"
known="$work/known" # completed episodes seen so far, one per line
: >"$known"
records=0 lost=0 broken=0 finished=0

check() {
    python3 - "$docs" "$known" <<'PY'
import json, pathlib, sys
docs, known = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
bad = []
for f in sorted(docs.iterdir()):
    if ".corrupt-" in f.name:
        bad.append(f"{f.name} was kept aside as damaged")
    elif f.suffix == ".json":
        try:
            json.loads(f.read_bytes())
        except ValueError as e:
            bad.append(f"{f.name} does not parse: {e}")
done = set()
save = docs / "save.json"
if save.exists():
    try:
        choices = json.loads(save.read_bytes()).get("choices", {})
        done = {k for k, v in choices.items() if isinstance(v, dict) and v.get("completed") is True}
    except (ValueError, AttributeError):
        pass
before = set(known.read_text().split())
missing = sorted(before - done)
known.write_text("\n".join(sorted(before | done)))
for line in bad:
    print("CRASH: " + line)
for flag in missing:
    print("CRASH: completed episode " + flag + " was lost")
print(f"RESULT {len(done)} {len(missing)} {len(bad)}")
PY
}

for ((i = 1; i <= kills; i++)); do
    # 0.2 s to MAX seconds into the run, in tenths
    delay=$(awk -v r="$RANDOM" -v m="$max" 'BEGIN { printf "%.1f", 0.2 + (m - 0.2) * r / 32767 }')
    SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy "$game" --headless --autoplay --until s1e10 --seed "$i" \
        --documents "$docs" >"$work/run.log" 2>&1 &
    pid=$!
    sleep "$delay"
    if kill -0 "$pid" 2>/dev/null; then
        kill -KILL "$pid"
        wait "$pid" 2>/dev/null
    else
        wait "$pid" 2>/dev/null
        finished=1 # the season was played through: check it, then start a fresh one
    fi
    out="$(check)"
    echo "$out" | grep '^CRASH:' || true
    read -r _ done_now missing_now bad_now <<<"$(echo "$out" | grep '^RESULT')"
    records=$((records + done_now))
    lost=$((lost + missing_now))
    broken=$((broken + bad_now))
    if [ "$finished" -eq 1 ]; then
        rm -rf "$docs" && mkdir -p "$docs" && : >"$known"
        finished=0
    fi
    [ $((i % 50)) -eq 0 ] && echo "CRASH: $i kills so far, $records records checked, $lost lost, $broken bad files"
done
echo "CRASH: $kills kills, $records completed-episode records checked, $lost lost, $broken bad files"
[ "$lost" -eq 0 ] && [ "$broken" -eq 0 ]
