#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build for SECONDS each (default 600), one after another, with seed
# corpora made from the real content and the dictionaries in fuzz/. Findings go to build/fuzz-findings/TARGET/;
# the run fails when any target finds one.
#   bash scripts/fuzz.sh [SECONDS] [BUILD_DIR]      (BUILD_DIR default build/fuzz; CI uses build/asan)
#   PARALLEL=1 bash scripts/fuzz.sh 600             (all targets at once, one core each)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-600}"
build="${2:-build/fuzz}"
corpus=build/fuzz-corpus
findings=build/fuzz-findings
targets=(markup content save settings gameservice)
for t in "${targets[@]}"; do
    [ -x "$build/fuzz/fuzz_$t" ] || { echo "FUZZ: $build/fuzz/fuzz_$t is missing; build it with: cmake --preset fuzz && cmake --build --preset fuzz" >&2; exit 2; }
done

# Seeds: every script line of the content for the markup, the content files themselves, saves and
# settings as the game writes them and as the fixtures hold them.
python3 - "$corpus" <<'PY'
import hashlib, json, pathlib, sys
out = pathlib.Path(sys.argv[1])
def seed(target, data):
    d = out / target
    d.mkdir(parents=True, exist_ok=True)
    data = data if isinstance(data, bytes) else data.encode()
    (d / hashlib.sha1(data).hexdigest()).write_bytes(data)
def lines(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, list):
        for v in value: yield from lines(v)
    elif isinstance(value, dict):
        for v in value.values(): yield from lines(v)
content = sorted(pathlib.Path("content/data").glob("*.json"))
seen = 0
for f in content:
    raw = f.read_bytes()
    seed("content", raw)
    try:
        doc = json.loads(raw)
    except ValueError:
        continue
    for line in lines(doc.get("text", doc) if isinstance(doc, dict) else doc):
        if "{" in line and seen < 1500:
            seed("markup", line); seen += 1
for f in sorted(pathlib.Path("tests/fixtures").rglob("*.json")):
    raw = f.read_bytes()
    seed("save", raw); seed("settings", raw); seed("content", raw)
seed("save", json.dumps({"episode": {"flag": "s2e4", "rawFlag": "s2e4", "seasonNumber": 2, "episodeNumber": 4,
     "sceneNumber": 2, "time": 1704189600, "bonusTime": 300}, "choices": {"s1e1": {"1": "ein", "completed": True}},
     "flags": {"ein": True}, "version": "1.0.0", "stats": {"hull": 100}}))
seed("settings", json.dumps({"music": True, "sound": True, "voice": False, "flags": {"firstContact": True}}))
seed("gameservice", json.dumps({"achievements": {"firstSteps": {"percent": 50, "completed": False}},
     "leaderboards": {"zizizOzod": 4200}}, indent=2))
PY

# The settings and game-service targets write a file per input; a memory-backed folder keeps fsync cheap.
[ -w /dev/shm ] && export TMPDIR=/dev/shm

status=0
run() {
    local t=$1 dict=fuzz/json.dict
    [ "$t" = markup ] && dict=fuzz/markup.dict
    mkdir -p "$findings/$t" "$corpus/$t"
    local log="$findings/$t/run.log"
    if "$build/fuzz/fuzz_$t" "$corpus/$t" -dict="$dict" -max_total_time="$seconds" -max_len=65536 -timeout=20 \
        -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$findings/$t/" >"$log" 2>&1; then
        echo "FUZZ: $t: $(grep -m1 'stat::number_of_executed_units' "$log" | awk '{print $2}') inputs in ${seconds}s, no finding"
    else
        echo "FUZZ: $t: a finding, see $log and $findings/$t/"; return 1
    fi
}
if [ "${PARALLEL:-0}" = 1 ]; then
    pids=()
    for t in "${targets[@]}"; do run "$t" & pids+=($!); done
    for p in "${pids[@]}"; do wait "$p" || status=1; done
else
    for t in "${targets[@]}"; do run "$t" || status=1; done
fi
exit $status
