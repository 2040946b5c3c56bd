#!/usr/bin/env bash
# Installs a built tree into a temporary prefix and starts the installed game from there: it must find its
# resources under PREFIX/share/vantorel and show the title. Also checks the desktop entry and the icons.
#   scripts/install-check.sh BUILD_DIR [TITLE_PNG]
set -euo pipefail
build=${1:?usage: install-check.sh BUILD_DIR [TITLE_PNG]}
shot=${2:-}
prefix=$(mktemp -d "${TMPDIR:-/tmp}/vantorel-install.XXXXXX")
trap 'rm -rf "$prefix"' EXIT
fail() {
    echo "install-check: $*" >&2
    exit 1
}

cmake --install "$build" --prefix "$prefix" >/dev/null
[ -x "$prefix/bin/vantorel" ] || fail "no game in $prefix/bin"
[ -d "$prefix/share/vantorel/data" ] || fail "no resources in $prefix/share/vantorel"
[ ! -e "$prefix/share/vantorel/icons" ] || fail "the icons went into the resources too"
entry="$prefix/share/applications/vantorel.desktop"
[ -f "$entry" ] || fail "no desktop entry"
grep -qx "Exec=$prefix/bin/vantorel" "$entry" || fail "the desktop entry does not start $prefix/bin/vantorel"
grep -qx "Icon=vantorel" "$entry" || fail "the desktop entry names no icon"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$entry" || fail "desktop-file-validate rejects the entry"
fi
for size in 16 24 32 48 64 128 256 512; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/vantorel.png"
    [ -f "$icon" ] || fail "no ${size}x${size} icon"
done

# Away from the build tree, so nothing but the installed resources can be found.
cd "$prefix"
docs="$prefix/documents"
out="$prefix/title.png"
log=$("$prefix/bin/vantorel" --headless --documents "$docs" --screenshot "$out" --at 4000 2>&1) ||
    fail "the installed game failed: $log"
[ -s "$out" ] || fail "the installed game saved no title screenshot: $log"
# A first start says that it found no settings, save or copy yet; any other line is a fault.
if grep "^[A-Z]*: " <<<"$log" | grep -qv 'DATA.LOAD() Failed to load file'; then
    fail "the installed game reported errors: $log"
fi
"$prefix/bin/vantorel" --check-content >/dev/null || fail "the installed content does not check"
[ -z "$shot" ] || cp "$out" "$shot"
echo "install-check: installed into $prefix and the title was shown"
