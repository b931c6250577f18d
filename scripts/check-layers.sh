#!/usr/bin/env bash
# Fails when a tracked C++ source of the program includes from a layer above its own. The layers,
# lowest first:
#   common/                            shared code; common/ui is the Qt window kit on top of it
#   tape/, rpn/, dragcalc/, launcher/  each includes common/ and itself, never another of them
#   app/                               the program: it may include any of them
# Tests, benchmarks and fuzz targets in other folders (a11y/, bench/, fuzz/) include what they test.
#   scripts/check-layers.sh
# Exit status: 0 every include goes down, 1 one goes up or sideways, 77 skipped outside a git
# checkout.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    echo "SKIP: not a git checkout, so there is no list of tracked sources"
    exit 77
fi

# What each folder may include from, besides system and library headers.
declare -A may_include=(
    [common]="common"
    [tape]="common tape"
    [rpn]="common rpn"
    [dragcalc]="common dragcalc"
    [launcher]="common launcher"
    [app]="common tape rpn dragcalc launcher app"
)
layers="common|tape|rpn|dragcalc|launcher|app"
include_pattern="^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]($layers)/"

wrong=()
checked=0
for folder in "${!may_include[@]}"; do
    while IFS= read -r hit; do
        checked=$((checked + 1))
        included=$(sed -E "s|.*include[[:space:]]*[\"<]([a-z]+)/.*|\\1|" <<<"${hit#*:*:}")
        case " ${may_include[$folder]} " in
            *" $included "*) ;;
            *) wrong+=("$hit") ;;
        esac
    done < <(git grep -n -E "$include_pattern" -- "$folder/*.cpp" "$folder/*.h" || true)
done
if [ ${#wrong[@]} -gt 0 ]; then
    echo "FAIL: ${#wrong[@]} includes go against the layers (see the comment in $0):"
    printf '    %s\n' "${wrong[@]}"
    exit 1
fi
echo "$checked includes of the program's own headers, every one down the layers"
