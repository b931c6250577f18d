#!/usr/bin/env bash
# Runs shellcheck -x over every tracked shell script: the files named *.sh and those whose first
# line starts a shell (#!/bin/bash, #!/usr/bin/env bash, #!/bin/sh).
#   scripts/check-shell.sh
# Exit status: 0 clean, 1 findings, 77 skipped outside a git checkout.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

if ! command -v shellcheck >/dev/null; then
    echo "FAIL: shellcheck is missing (scripts/deps-test.txt lists it)" >&2
    exit 1
fi
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    echo "SKIP: not a git checkout, so there is no list of tracked scripts"
    exit 77
fi

is_shell_script() {
    local first
    case "$1" in *.sh) return 0 ;; esac
    IFS= read -r first <"$1" || [ -n "$first" ] || return 1
    [[ $first =~ ^#![[:space:]]*(/usr)?/bin/(env[[:space:]]+)?(ba|da)?sh([[:space:]]|$) ]]
}

scripts=()
while IFS= read -r -d '' file; do
    [ -f "$file" ] && is_shell_script "$file" && scripts+=("$file")
done < <(git ls-files -z)
if [ ${#scripts[@]} -eq 0 ]; then
    echo "FAIL: no shell scripts found" >&2
    exit 1
fi
if ! shellcheck -x "${scripts[@]}"; then
    echo "FAIL: shellcheck found the above in ${#scripts[@]} scripts"
    exit 1
fi
echo "${#scripts[@]} shell scripts clean: ${scripts[*]}"
