#!/usr/bin/env bash
# The include check on small planted trees: downward includes pass; an upward include, an include between
# the side-by-side intro and waitingroom, and a file outside every layer each fail, naming file and line.
set -uo pipefail
check="$1"
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
failures=0

plant() { # plant TREE FILE LINE...
    local tree="$root/$1" file="$root/$1/$2"
    shift 2
    mkdir -p "$(dirname "$file")"
    printf '%s\n' "$@" >> "$file"
    echo "$tree"
}

expect() { # expect WANTED-STATUS TREE [TEXT THE ERROR MUST HOLD]
    local wanted="$1" tree="$2" text="${3:-}" output status
    output="$(bash "$check" "$tree" 2>&1)"
    status=$?
    if [ "$status" -ne "$wanted" ] || { [ -n "$text" ] && [[ "$output" != *"$text"* ]]; }; then
        echo "FAIL: $tree: status $status (wanted $wanted), output: $output"
        failures=$((failures + 1))
    fi
}

good="$(plant good story/font.cpp '#include "story/font.hpp"' '#include "core/data.hpp"' '#include <vector>')"
plant good app/main.cpp '#include "debug/autoplay.hpp"' '#include "intro/intro.hpp"' >/dev/null
plant good waitingroom/minigame.cpp '#include "shell/console.hpp"' >/dev/null
expect 0 "$good"

up="$(plant up story/game.cpp '#include "core/game.hpp"' '#include "shell/console.hpp"')"
expect 1 "$up" 'story/game.cpp:2 includes "shell/...": story may include only the layers before it'

spaced="$(plant spaced core/startup.cpp '  #  include "progression/unlock.hpp"')"
expect 1 "$spaced" 'core/startup.cpp:1'

side="$(plant side intro/phone.cpp '#include "waitingroom/minigame.hpp"')"
expect 1 "$side" 'intro/phone.cpp:1'

outside="$(plant outside main.cpp '#include "core/game.hpp"')"
expect 1 "$outside" 'main.cpp is in no layer'

unknown="$(plant unknown shell/menu.cpp '#include "extras/thing.hpp"')"
expect 1 "$unknown" 'which is no layer'

[ "$failures" -eq 0 ] && echo "planted includes: all caught"
exit "$failures"
