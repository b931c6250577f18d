#!/bin/bash
# The real program on the accessibility bus: under Xvfb, inside a D-Bus session of its own, it
# opens the calculators from the launcher's buttons (xdotool clicks at their layout places) and
# atspiwalk.py reads every window as a screen reader would.
#
#   atspi-check.sh QWERL_BINARY
#
# Exit status: 0 passed, 1 failed, 77 skipped (only when Xvfb or a bus cannot be started).
set -u

if [ $# -ne 1 ]; then
    echo "usage: $0 QWERL_BINARY" >&2
    exit 2
fi
QWERL=$1
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
skip() {
    echo "SKIP: $*"
    exit 77
}

[ -x "$QWERL" ] || fail "the program $QWERL is not built"
command -v Xvfb >/dev/null || skip "Xvfb is not installed (package xvfb)"
command -v dbus-run-session >/dev/null || skip "dbus-run-session is missing: no session bus (package dbus-daemon)"
[ -x /usr/libexec/at-spi-bus-launcher ] || fail "at-spi2-core is missing (scripts/deps-test.txt lists it)"
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || fail "python3-pyatspi is missing (scripts/deps-test.txt lists it)"
command -v xdotool >/dev/null || fail "xdotool is missing (scripts/deps-test.txt lists it)"

# The rest runs inside a session bus of its own, which ends with it.
if [ -z "${QWERL_A11Y_SESSION:-}" ]; then
    WORK=$(mktemp -d /tmp/qwerl-a11y.XXXXXX)
    trap 'rm -rf "$WORK"' EXIT
    # The buses' sockets and the program's settings stay in here, whoever starts them.
    export XDG_CONFIG_HOME=$WORK/config
    export XDG_RUNTIME_DIR=$WORK/runtime
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    QWERL_A11Y_SESSION=$WORK dbus-run-session -- bash "${BASH_SOURCE[0]}" "$QWERL" 2>"$WORK/session.log"
    status=$?
    if [ ! -e "$WORK/inside" ]; then
        echo "SKIP: the session bus could not be started:"
        sed 's/^/    /' "$WORK/session.log"
        exit 77
    fi
    # The session's own complaints (fd limits, activations) are noise unless something failed.
    [ $status -eq 0 ] || grep -v '^dbus-daemon\[' "$WORK/session.log" >&2
    exit $status
fi

WORK=$QWERL_A11Y_SESSION
touch "$WORK/inside"
XVFB_PID=
QWERL_PID=
# shellcheck disable=SC2317 # run by the EXIT trap
cleanup() {
    # Only the processes this run started, by their ids.
    [ -n "$QWERL_PID" ] && kill "$QWERL_PID" 2>/dev/null
    if [ -n "$XVFB_PID" ]; then
        kill "$XVFB_PID" 2>/dev/null
        wait "$XVFB_PID" 2>/dev/null
    fi
}
trap cleanup EXIT

# wait_for SECONDS COMMAND...: polls COMMAND until it succeeds; 1 when time runs out.
wait_for() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@" 2>/dev/null; do
        [ $SECONDS -ge $deadline ] && return 1
        sleep 0.1
    done
}

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -nolisten unix-abstract \
    3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
if ! wait_for 5 test -s "$WORK/display"; then
    echo "SKIP: Xvfb could not start:"
    sed 's/^/    /' "$WORK/xvfb.log"
    exit 77
fi
DISPLAY=:$(head -n1 "$WORK/display")
export DISPLAY

# Qt joins the accessibility bus only once it is there, so it is started first.
if ! dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
    >"$WORK/a11y-bus" 2>&1; then
    echo "SKIP: the accessibility bus could not be started:"
    sed 's/^/    /' "$WORK/a11y-bus"
    exit 77
fi

export QT_QPA_PLATFORM=xcb
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

"$QWERL" >"$WORK/qwerl.log" 2>&1 &
QWERL_PID=$!

find_window() {
    xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1
}
# shellcheck disable=SC2317 # run through wait_for
window_shown() {
    [ -n "$(find_window "$1")" ]
}

wait_for 10 window_shown "Qwerl Demo" || fail "the launcher \"Qwerl Demo\" did not appear: $(cat "$WORK/qwerl.log")"
LAUNCHER=$(find_window "Qwerl Demo")
eval "$(xdotool getwindowgeometry --shell "$LAUNCHER")"
LEFT=$X
TOP=$Y

# press_button LEFT TOP WIDTH HEIGHT: a click in the middle of a launcher button, given in twips
# inside the launcher's client area (the frame "Demo" fills it from its corner).
press_button() {
    xdotool windowraise "$LAUNCHER"
    xdotool mousemove --sync $((LEFT + ($1 + $3 / 2) / 15)) $((TOP + ($2 + $4 / 2) / 15)) click 1
}

# Each calculator lands over the launcher's corner or beside it, so "Drag n Drop", whose window
# covers the other two buttons, comes last.
WINDOWS=("Qwerl Demo" "About")
press_button 2220 2700 915 375    # "Tape"
wait_for 5 window_shown "Tape Calculator" || fail "\"Tape\" did not open the tape calculator"
WINDOWS+=("Tape Calculator")
press_button 1080 2700 915 375    # "Rpn"
wait_for 5 window_shown "RPN Calculator" || fail "\"Rpn\" did not open the RPN calculator"
WINDOWS+=("RPN Calculator")
press_button 3720 2700 1275 375   # "Drag n Drop"
wait_for 5 window_shown "Drag and Drop Calculator" || fail "\"Drag n Drop\" did not open its calculator"
WINDOWS+=("Drag and Drop Calculator")

/usr/bin/python3 "$HERE/atspiwalk.py" "$QWERL_PID" "${WINDOWS[@]}" \
    --dialog "Tape Calculator" "Edit" "Paste Options..." "Rollsum Options" || exit 1
kill -0 "$QWERL_PID" 2>/dev/null || fail "the program ended on its own: $(cat "$WORK/qwerl.log")"
echo "PASS: every window on the accessibility bus is named and its displays announce their text"
exit 0
