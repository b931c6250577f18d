#!/usr/bin/env bash
# Shared set-up of run.sh and test.sh: install what is missing, configure once, build incrementally.
# Usage: scripts/setup.sh BUILD_DIR [deps-file ...] [-- extra cmake arguments]
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$1
shift
lists=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do lists+=("$1"); shift; done
[ "${1:-}" = "--" ] && shift
cmake_args=("$@")

missing=()
for list in "${lists[@]}"; do
    while read -r pkg; do
        case "$pkg" in ''|'#'*) continue ;; esac
        status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
        [ "$status" = "install ok installed" ] || missing+=("$pkg")
    done < "$list"
done
if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing: ${missing[*]}"
        export DEBIAN_FRONTEND=noninteractive
        # Another apt run (a second build folder being set up) may hold the lock: wait for it.
        apt-get -o DPkg::Lock::Timeout=600 update -qq
        apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
    else
        echo "Missing packages. Install them with:"
        echo "  sudo apt-get install --no-install-recommends ${missing[*]}"
        exit 1
    fi
fi

# Configure again when the arguments differ from those the build folder was configured with.
args_file=$build/.qwerl-cmake-args
args_now=$(printf '%s\n' "${cmake_args[@]}")
if [ ! -f "$build/CMakeCache.txt" ] || [ "$(cat "$args_file" 2>/dev/null)" != "$args_now" ]; then
    cmake -S "$top" -B "$build" -G Ninja "${cmake_args[@]}"
    printf '%s' "$args_now" > "$args_file"
fi
cmake --build "$build" --parallel "$(nproc)"
