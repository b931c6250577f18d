#!/usr/bin/env bash
# Long fuzzing runs with clang and libFuzzer, into build-fuzz/.
#   scripts/fuzz.sh [--workers N] [seconds per target, default 60] [target name ...]
# Each target runs in N worker processes at once (libFuzzer's -fork=N, default 4) that share one
# corpus: the total of inputs grows with N as long as there are free CPUs. N=1 runs in one process.
# Workers stop the run on an out-of-memory input or a timeout as one process would (libFuzzer's
# fork mode would otherwise skip both).
# New inputs that raise coverage go to build-fuzz/corpus/<name>; crashes to build-fuzz/crashes/.
# Add a crashing input to fuzz/corpus/<name>/ once it is fixed, so every ./test.sh replays it.
# Inputs may reach 1536 bytes: past the tape calculator's 1,100-character entry and its
# 1,000-row tape (a paste or a run of printing keys), and no longer, since an input's time grows
# with its length. The settings target writes its file in /dev/shm (RAM), where fsync costs nothing.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
workers=4
case "${1:-}" in
    --workers) workers=${2:?--workers needs a number}; shift 2 ;;
    --workers=*) workers=${1#--workers=}; shift ;;
esac
case "$workers" in
    '' | *[!0-9]* | 0) echo "--workers takes a positive number, not '$workers'" >&2; exit 2 ;;
esac
fork=()
if [ "$workers" -gt 1 ]; then fork=(-fork="$workers" -ignore_ooms=0 -ignore_timeouts=0); fi
seconds=${1:-60}
shift || true
build=$top/build-fuzz
for pkg in clang libclang-rt-14-dev; do
    if [ "$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null)" != "install ok installed" ]; then
        if [ "$(id -u)" -eq 0 ]; then
            apt-get update -qq && apt-get install -y -qq --no-install-recommends clang libclang-rt-14-dev
        else
            echo "sudo apt-get install --no-install-recommends clang libclang-rt-14-dev"; exit 1
        fi
    fi
done
"$top/scripts/setup.sh" "$build" "$top/scripts/deps-build.txt" -- \
    -DCMAKE_CXX_COMPILER=clang++ -DQWERL_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    >/dev/null 2>&1 || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    mapfile -t targets < <(sed -n 's/^qwerl_add_fuzz(\([a-z_]*\).*/\1/p' "$top/fuzz/CMakeLists.txt")
fi
mkdir -p "$build/crashes"
scratch=${TMPDIR:-/tmp}
if [ -d /dev/shm ] && [ -w /dev/shm ]; then scratch=/dev/shm; fi
failed=0
for name in "${targets[@]}"; do
    cmake --build "$build" --target "${name}_fuzzer" >/dev/null
    corpus=${name#fuzz_}
    mkdir -p "$build/corpus/$corpus"
    echo "== $name for ${seconds}s, $workers worker(s)"
    TMPDIR=$scratch "$build/fuzz/${name}_fuzzer" "${fork[@]}" -max_total_time="$seconds" \
        -max_len=1536 \
        -artifact_prefix="$build/crashes/${corpus}-" \
        -print_final_stats=1 "$build/corpus/$corpus" "$top/fuzz/corpus/$corpus" 2>&1 | tail -n 12 \
        || { echo "== $name found a crash: see $build/crashes/$corpus-*"; failed=1; }
done
exit "$failed"
