#!/usr/bin/env bash
# Whole-process figures of the game on this machine: the time from launch to the first title frame in a
# window (median of 10 launches), the CPU cores the process spends on each screen over 10 s (CPU time of
# the process per second of wall time, so other work on the machine does not count), its peak resident
# memory there, and the time of the headless season-1 autoplay.
#
#   bash scripts/perf-figures.sh [BUILD_DIR]      (default build/release; configure it with benchmarks on)
#
# Without DISPLAY it starts its own Xvfb (Debian package xvfb). SECONDS_PER_SCREEN changes the 10 s;
# SCREENS the list of screens.
set -euo pipefail
build=${1:-build/release}
seconds=${SECONDS_PER_SCREEN:-10}
screens=${SCREENS:-"title typing finished waiting zizizozod ruzevuduze summary summarybars banner"}
figures="$build/bench/vantorel_figures"
[ -x "$figures" ] || { echo "perf-figures: no $figures (build the release preset with benchmarks)" >&2; exit 2; }

xvfb=""
if [ -z "${DISPLAY:-}" ]; then
    for n in $(seq 90 120); do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=":$n"; break; }
    done
    Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    trap '[ -n "$xvfb" ] && kill "$xvfb"' EXIT
    export DISPLAY=$display
    sleep 1
fi

echo "first title frame in a window (ms from launch), 10 launches:"
firsts=()
for i in $(seq 10); do
    line=$(VANTOREL_FIGURES_T0=$(date +%s%N) "$figures" title 0.05 2>/dev/null | grep '^FIGURES:')
    firsts+=("$(sed -E 's/.*first frame ([0-9.]+) ms.*/\1/' <<<"$line")")
done
printf '  %s\n' "$(tr ' ' '\n' <<<"${firsts[*]}" | sort -n | tr '\n' ' ')"
echo "  median $(tr ' ' '\n' <<<"${firsts[*]}" | sort -n | awk '{a[NR]=$1} END {print (a[5]+a[6])/2}') ms"

# The game itself, timed the same way: a small preloaded library notes the moment of its first present
# and ends the process there (the same documents folder each time, so every launch but the first is a
# returning player's).
shim=$(mktemp -d)
cat >"$shim/present.c" <<'C'
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>
void SDL_RenderPresent(void* renderer)
{
    static void (*real)(void*);
    if (!real)
        real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    real(renderer);
    struct timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    const char* t0 = getenv("FIRST_PRESENT_T0");
    fprintf(stderr, "FIRST PRESENT %.1f\n", ((double)t.tv_sec * 1e9 + (double)t.tv_nsec - atof(t0 ? t0 : "0")) / 1e6);
    _exit(0);
}
C
if cc -shared -fPIC -o "$shim/present.so" "$shim/present.c" -ldl 2>/dev/null; then
    echo "first title frame of the game itself (ms from launch), 10 launches:"
    games=()
    for i in $(seq 10); do
        games+=("$(FIRST_PRESENT_T0=$(date +%s%N) LD_PRELOAD="$shim/present.so" "$build/vantorel" --documents "$shim/documents" \
            2>&1 >/dev/null | sed -nE 's/^FIRST PRESENT ([0-9.]+)$/\1/p')")
    done
    printf '  %s\n' "$(tr ' ' '\n' <<<"${games[*]}" | sort -n | tr '\n' ' ')"
    echo "  median $(tr ' ' '\n' <<<"${games[*]}" | sort -n | awk '{a[NR]=$1} END {print (a[5]+a[6])/2}') ms"
fi
rm -rf "$shim"

echo "screens, ${seconds} s each:"
for screen in $screens; do
    "$figures" "$screen" "$seconds" 2>/dev/null | grep '^FIGURES:' | sed 's/^FIGURES: /  /'
done

docs=$(mktemp -d)
start=$(date +%s%N)
"$build/vantorel" --headless --autoplay --documents "$docs" >/dev/null 2>&1 && ok=reached || ok=failed
echo "headless season-1 autoplay: $(( ($(date +%s%N) - start) / 1000000 )) ms ($ok)"
rm -rf "$docs"
