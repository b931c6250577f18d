#!/usr/bin/env bash
# One huge paste from outside, under an X server of its own (Xvfb, no window manager): a column of
# numbers (one a line, CR LF) put on the clipboard with xclip, pasted with Ctrl+V into the tape
# window ("Add after each Line", 1000-row tape), and the same text pasted with the drag-and-drop
# calculator's Paste button, which refuses it. Each paste runs in a fresh program; the figures are
# its peak resident memory (VmHWM) against the size of the text, and for the tape the time from
# Ctrl+V to the progress dialog on the screen and to the end of the paste.
# The clipboard is offered twice: as xclip offers it (UTF8_STRING only) and under the target
# "text/plain;charset=utf-8", which GTK programs and browsers offer besides.
#   bench/paste_memory.sh                  200 MB, a release build in build-bench/
#   MB=50 bench/paste_memory.sh            another size
#   QWERL=/path/to/qwerl bench/paste_memory.sh   another build of the program
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=bench/xwindows.sh
source "$top/bench/xwindows.sh"
build=$top/build-bench
mb=${MB:-200}
qwerl=${QWERL:-}
if [ -z "$qwerl" ]; then
    "$top/scripts/setup.sh" "$build" "$top/scripts/deps-build.txt" "$top/scripts/deps-bench.txt" -- \
        -DCMAKE_BUILD_TYPE=Release -DQWERL_BENCHMARKS=ON >/dev/null
    qwerl=$build/qwerl
fi

display=$(free_display 150 199)
work=$(mktemp -d)
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
qwerl_pid=""
cleanup() {
    [ -n "$qwerl_pid" ] && kill "$qwerl_pid" 2>/dev/null
    # Every xclip still serving the clipboard ends with the X server.
    kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
export DISPLAY=$display QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work/runtime
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME/qwerl" && chmod 700 "$XDG_RUNTIME_DIR"
printf '[Options]\r\nTapeLength=1000\r\nPasteAddWhere=2\r\nPasteAddWhat=0\r\n' \
    >"$XDG_CONFIG_HOME/qwerl/ROLLSUM.INI"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

text=$work/numbers.txt
awk -v bytes=$((mb << 20)) 'BEGIN {n = 0; for (i = 0; n < bytes; i++) {s = sprintf("%d.%02d\r\n", 1000 + (i * 37) % 9000, 10 + i % 90); printf "%s", s; n += length(s)}}' >"$text"
size_kib=$(($(stat -c %s "$text") / 1024))

now_ms() { date +%s%3N; }
status_kib() { awk -v key="$1:" '$1 == key {print $2}' "/proc/$qwerl_pid/status"; }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$qwerl_pid/stat"; }
# Until the program has used no processor time for half a second.
wait_idle() {
    local before after
    before=$(cpu_ticks)
    while sleep 0.5; do
        after=$(cpu_ticks)
        [ "$after" = "$before" ] && return 0
        before=$after
    done
}
mib() { awk -v k="$1" 'BEGIN {printf "%.0f", k / 1024}'; }
times_size() { awk -v k="$1" -v s="$size_kib" 'BEGIN {printf "%.2f", k / s}'; }

# open CALCULATOR_TITLE BUTTON_TWIPS_X TEXT_TARGET: a fresh program with that calculator opened
# from the launcher, given the focus, and the text on the clipboard; sets $window and $rss_before.
open() {
    "$qwerl" >/dev/null 2>&1 &
    qwerl_pid=$!
    local launcher
    launcher=$(wait_window "Qwerl Demo") || { echo "the launcher did not appear" >&2; exit 1; }
    sleep 0.5
    click "$launcher" "$2" 2887
    window=$(wait_window "$1") || { echo "the window $1 did not appear" >&2; exit 1; }
    sleep 0.5
    rss_before=$(status_kib VmRSS)
    if [ -n "$3" ]; then xclip -selection clipboard -t "$3" -i "$text"; else xclip -selection clipboard -i "$text"; fi
    xdotool windowraise "$window" windowfocus --sync "$window"
    sleep 0.2
}
close() {
    kill "$qwerl_pid" 2>/dev/null
    wait "$qwerl_pid" 2>/dev/null || true
    qwerl_pid=""
    # The xclip serving the text ends once another one owns the clipboard.
    printf x | xclip -selection clipboard -i
}

echo "# paste of $mb MB ($size_kib KiB), one number a line; $qwerl"
for target in "" "text/plain;charset=utf-8"; do
    owner=${target:-UTF8_STRING}
    open "Tape Calculator" 2677 "$target"
    start=$(now_ms)
    xdotool key --clearmodifiers ctrl+v
    dialog_ms=""
    for _ in $(seq 3000); do
        if [ -n "$(window_of Rollsum)" ]; then dialog_ms=$(($(now_ms) - start)); break; fi
        sleep 0.01
    done
    while [ -n "$(window_of Rollsum)" ]; do sleep 0.1; done
    end_ms=$(($(now_ms) - start))
    hwm=$(status_kib VmHWM)
    echo "tape, clipboard as $owner: peak $(mib "$hwm") MiB = $(times_size "$hwm") times the text" \
         "(before the paste $(mib "$rss_before") MiB); progress dialog shown ${dialog_ms:-never} ms after Ctrl+V;" \
         "paste over after $end_ms ms"
    close

    open "Drag and Drop Calculator" 4357 "$target"
    start=$(now_ms)
    # Alt+P: the "&Paste" button.
    xdotool key --clearmodifiers alt+p
    wait_idle
    hwm=$(status_kib VmHWM)
    echo "drag-and-drop calculator's Paste, clipboard as $owner: peak $(mib "$hwm") MiB" \
         "(before $(mib "$rss_before") MiB); idle again about $(($(now_ms) - start - 500)) ms after Alt+P"
    close
done
