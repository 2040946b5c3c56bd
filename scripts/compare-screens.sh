#!/usr/bin/env bash
# Saves a frame of every heavy screen from two builds and compares them pixel by pixel: the number of
# pixels that differ at all, those that differ by more than TOLERANCE levels (of 255) in some channel,
# and the largest difference. Each frame comes from the figures program, headless, after the screen has
# settled on the virtual clock, so both builds show the same moment; both read the after build's resource
# tree, so an older build shows today's pictures and words.
#
#   bash scripts/compare-screens.sh BEFORE_BUILD [AFTER_BUILD] [OUT_DIR]
#
# (AFTER_BUILD defaults to build/release, OUT_DIR to a new temporary folder; ImageMagick's `compare` is
# needed; a build from before the figures program gets it by copying bench/figures into its tree.)
# SCREENS changes the list; TOLERANCE the 10 levels; RESOURCES the tree. Exits 1 when a screen differs
# beyond the tolerance.
set -euo pipefail
before=${1:?usage: compare-screens.sh BEFORE_BUILD [AFTER_BUILD] [OUT_DIR]}
after=${2:-build/release}
out=${3:-$(mktemp -d)}
tolerance=${TOLERANCE:-10}
screens=${SCREENS:-"title typing finished waiting zizizozod ruzevuduze summary banner"}
export VANTOREL_FIGURES_RESOURCES=${RESOURCES:-$after/resources}
command -v compare >/dev/null || { echo "compare-screens: ImageMagick's compare is missing" >&2; exit 2; }
mkdir -p "$out"

fuzz=$(awk -v t="$tolerance" 'BEGIN { printf "%.4f%%", 100 * t / 255 }')
status=0
printf '%-12s %10s %10s %8s\n' screen differing "over $tolerance" largest
for screen in $screens; do
    for side in before after; do
        build=$before
        [ "$side" = after ] && build=$after
        VANTOREL_FIGURES_SHOT="$out/$screen-$side.png" "$build/bench/vantorel_figures" "$screen" 0 --headless \
            >/dev/null 2>&1 || true
    done
    if [ ! -s "$out/$screen-before.png" ] || [ ! -s "$out/$screen-after.png" ]; then
        printf '%-12s %s\n' "$screen" "(no frame from one of the builds)"
        status=1
        continue
    fi
    any=$(compare -metric AE "$out/$screen-before.png" "$out/$screen-after.png" null: 2>&1 || true)
    over=$(compare -metric AE -fuzz "$fuzz" "$out/$screen-before.png" "$out/$screen-after.png" \
        "$out/$screen-diff.png" 2>&1 || true)
    peak=$(compare -metric PAE "$out/$screen-before.png" "$out/$screen-after.png" null: 2>&1 || true)
    largest=$(sed -E 's/.*\(([0-9.e+-]+)\).*/\1/' <<<"$peak" | awk '{ printf "%d", $1 * 255 + 0.5 }')
    printf '%-12s %10s %10s %8s\n' "$screen" "${any%% *}" "${over%% *}" "$largest"
    [ "${over%% *}" = 0 ] || status=1
done
echo "frames and diffs in $out"
exit $status
