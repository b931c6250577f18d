#!/usr/bin/env bash
# Installs what is missing, builds into build/ and runs every test with ctest.
#   ./test.sh              unit, widget and real-window tests
#   ./test.sh --sanitize   the same tests built with AddressSanitizer and UndefinedBehaviorSanitizer
#                          into build-asan/ (real-window tests excluded)
# Further arguments go to ctest (for example -L unit, -R Rpn, --output-on-failure).
set -euo pipefail
cd "$(dirname "$0")"
build=build
# QWERL_WERROR=ON (set by CI) makes every warning in the program's own code an error.
cmake_args=(-DQWERL_WERROR="${QWERL_WERROR:-OFF}")
ctest_args=()
for arg in "$@"; do
    case "$arg" in
        --sanitize) build="build-asan"
                    cmake_args+=(-DQWERL_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
                    ctest_args+=(-LE e2e) ;;
        *) ctest_args+=("$arg") ;;
    esac
done
scripts/setup.sh "$build" scripts/deps-build.txt scripts/deps-test.txt -- "${cmake_args[@]}"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
cd "$build"
ctest --output-on-failure --parallel "$(nproc)" "${ctest_args[@]}"
