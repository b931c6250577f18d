#!/usr/bin/env bash
# Fails when a tracked C++ source (*.cpp, *.h) is not formatted as .clang-format says.
#   scripts/check-format.sh
# To format them: git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format -i
# Exit status: 0 formatted, 1 not, 77 skipped outside a git checkout.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

if ! command -v clang-format >/dev/null; then
    echo "FAIL: clang-format is missing (scripts/deps-test.txt lists it)" >&2
    exit 1
fi
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    echo "SKIP: not a git checkout, so there is no list of tracked sources"
    exit 77
fi

mapfile -d '' sources < <(git ls-files -z -- '*.cpp' '*.h')
unformatted=()
for source in "${sources[@]}"; do
    [ -f "$source" ] || continue
    clang-format --dry-run --Werror "$source" >/dev/null 2>&1 || unformatted+=("$source")
done
if [ ${#unformatted[@]} -gt 0 ]; then
    echo "FAIL: ${#unformatted[@]} of ${#sources[@]} sources are not formatted ($(clang-format --version)):"
    printf '    %s\n' "${unformatted[@]}"
    echo "See what would change with: clang-format --dry-run ${unformatted[0]}"
    exit 1
fi
echo "${#sources[@]} sources formatted"
