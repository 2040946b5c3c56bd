#!/usr/bin/env bash
# Fails when a C++ file of the tree differs from .clang-format; prints the files that do.
#   scripts/check-format.sh [ROOT]
set -euo pipefail
root=${1:-$(dirname "$0")/..}
cd "$root"
format=$(command -v clang-format-14 || command -v clang-format)
bad=()
while IFS= read -r -d '' file; do
    "$format" --dry-run -Werror "$file" >/dev/null 2>&1 || bad+=("$file")
done < <(find src tests bench tools \( -name '*.cpp' -o -name '*.hpp' \) -print0)
if [ ${#bad[@]} -gt 0 ]; then
    printf 'FORMAT: %s differs from .clang-format (clang-format -i it)\n' "${bad[@]}"
    exit 1
fi
echo "FORMAT: every C++ file follows .clang-format"
