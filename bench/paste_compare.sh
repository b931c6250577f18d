#!/usr/bin/env bash
# A paste of 1 MB and of 2 MB (numbers one per line, "Add after each Line") with this tree's tape
# engine and with a base commit's, in one run: the base is checked out with `git worktree` and
# both are built as release builds of their own; the rounds alternate between the two programs.
# Fails when the two tapes or displays differ by a byte. Not part of CI.
#   bench/paste_compare.sh [BASE_COMMIT]   (default: the merge base with main)
# ROUNDS=n sets the rounds (default 7); each round runs each program once per size, with 3 pastes.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
base=${1:-$(git -C "$top" merge-base HEAD main)}
base=$(git -C "$top" rev-parse --short "$base")
rounds=${ROUNDS:-7}
work=$top/build-paste-compare
mkdir -p "$work"

if [ ! -d "$work/base-src" ] || [ "$(git -C "$work/base-src" rev-parse --short HEAD)" != "$base" ]; then
    git -C "$top" worktree remove --force "$work/base-src" 2>/dev/null || rm -rf "$work/base-src"
    git -C "$top" worktree add --detach "$work/base-src" "$base" >/dev/null
fi

build_engine() { # source tree, build folder
    cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$2" --target tape_engine qwerl_common >/dev/null
}
link_timing() { # source tree, build folder, program
    c++ -std=c++20 -O2 -DNDEBUG -I"$1" "$top/bench/paste_timing.cpp" \
        "$2/tape/libtape_engine.a" "$2/common/libqwerl_common.a" -o "$3"
}
build_engine "$work/base-src" "$work/base-build"
build_engine "$top" "$work/this-build"
link_timing "$work/base-src" "$work/base-build" "$work/paste_base"
link_timing "$top" "$work/this-build" "$work/paste_this"

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
declare -A times ones
for ((r = 0; r < rounds; ++r)); do
    for mb in 1 2; do
        for which in base this; do
            t=$("$work/paste_$which" "$mb" 3 "$work/result-$which-$mb.txt")
            times[$which-$mb]+="$t"$'\n'
        done
    done
done

echo "# paste of numbers, Add after each Line, tape of 1000 rows; $rounds rounds, median ms"
echo "# base $base, this $(git -C "$top" rev-parse --short HEAD)$(git -C "$top" diff --quiet HEAD -- tape common || echo ' (with changes)')"
for which in base this; do
    one=$(printf '%s' "${times[$which-1]}" | median)
    two=$(printf '%s' "${times[$which-2]}" | median)
    printf '%-5s 1 MB %8.1f ms   2 MB %8.1f ms   2 MB / 1 MB %.2f\n' "$which" "$one" "$two" \
        "$(awk -v a="$two" -v b="$one" 'BEGIN {print a / b}')"
    ones[$which]=$one
done
awk -v a="${ones[this]}" -v b="${ones[base]}" 'BEGIN {printf "this / base at 1 MB: %.2f (target at most 0.50)\n", a / b}'
for mb in 1 2; do
    if cmp -s "$work/result-base-$mb.txt" "$work/result-this-$mb.txt"; then
        echo "$mb MB: tape and display byte for byte the same"
    else
        echo "$mb MB: tape or display DIFFER: $work/result-base-$mb.txt $work/result-this-$mb.txt"
        exit 1
    fi
done
