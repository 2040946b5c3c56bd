#!/usr/bin/env bash
# Runs a program under an X server of its own (Xvfb, where OpenGL is Mesa's llvmpipe), so the windowed
# renderers are tested on a machine without a display; the server goes when the program ends. Without
# Xvfb it says so and exits 0 with SKIPPED in the output, which the test counts as skipped.
#
#   withXvfb.sh PROGRAM [ARGUMENTS...]
set -euo pipefail
if ! command -v Xvfb >/dev/null; then
    echo "SKIPPED: there is no Xvfb (Debian package xvfb), so the windowed renderers are not checked"
    exit 0
fi
numberFile=$(mktemp)
server=""
cleanUp() {
    [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
    rm -f "$numberFile"
}
trap cleanUp EXIT
# Xvfb picks a free display itself and writes its number once it accepts connections.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$numberFile" >/dev/null 2>&1 &
server=$!
for _ in $(seq 100); do
    [ -s "$numberFile" ] && break
    kill -0 "$server" 2>/dev/null || { echo "withXvfb: Xvfb did not start" >&2; exit 1; }
    sleep 0.1
done
[ -s "$numberFile" ] || { echo "withXvfb: Xvfb gave no display within 10 s" >&2; exit 1; }
export DISPLAY=":$(tr -d '[:space:]' <"$numberFile")"
unset SDL_VIDEODRIVER
"$@"
