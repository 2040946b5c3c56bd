#!/usr/bin/env bash
# Fails on an include that runs up the layers. A folder of src/ includes only folders before it:
#   engine, core, progression, service, story, shell, {intro, waitingroom}, debug, app
# (intro and waitingroom stand side by side and include neither each other). Usage: check-includes.sh [SRC]
set -euo pipefail
src="${1:-$(dirname "$0")/../src}"

declare -A rank=([engine]=0 [core]=1 [progression]=2 [service]=3 [story]=4 [shell]=5
                 [intro]=6 [waitingroom]=6 [debug]=7 [app]=8)

status=0
complain() {
    echo "INCLUDES: $1" >&2
    status=1
}

while IFS= read -r -d '' file; do
    relative="${file#"$src"/}"
    folder="${relative%%/*}"
    if [ "$folder" = "$relative" ] || [ -z "${rank[$folder]+set}" ]; then
        complain "$relative is in no layer; put it in one of the folders ${!rank[*]}"
        continue
    fi
    line=0
    while IFS= read -r text; do
        line=$((line + 1))
        [[ "$text" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^/\"]+)/ ]] || continue
        target="${BASH_REMATCH[1]}"
        [ "$target" = "$folder" ] && continue
        if [ -z "${rank[$target]+set}" ]; then
            complain "$relative:$line includes \"$target/...\", which is no layer"
        elif [ "${rank[$target]}" -ge "${rank[$folder]}" ]; then
            complain "$relative:$line includes \"$target/...\": $folder may include only the layers before it"
        fi
    done < "$file"
done < <(find "$src" -type f \( -name '*.cpp' -o -name '*.hpp' -o -name '*.h' \) -print0 | sort -z)

[ "$status" -eq 0 ] && echo "INCLUDES: every include of $src points down the layers"
exit "$status"
