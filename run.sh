#!/usr/bin/env bash
# Installs what is missing, builds into build/ and starts the suite. Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh build scripts/deps-build.txt
exec build/qwerl "$@"
