#!/bin/bash
# Runs one real-window scenario against the real program:
#   run-e2e.sh QWERL_BINARY SCENARIO_NAME [GEOMETRY_DUMP]
# The scenario (scenarios/NAME.sh) drives the program only from outside (xdotool keys and clicks,
# right-button drags) and reads only what is visible from outside (clipboard, files, window titles
# and geometry). Without a display of our own we start Xvfb (1280 x 1024) and openbox, so window
# frames, activation and stacking behave as on a desktop. With QWERL_E2E_WM=metacity the scenario
# always gets a display of its own under metacity instead, a window manager that honours the
# Motif and size hints as GNOME's does. The scenarios find the controls where
# GEOMETRY_DUMP (a11y_geometry_dump, by default the one in the program's build folder) says the
# windows put them.
#
# Exit status: 0 passed, 1 failed, 77 skipped (only when Xvfb cannot be started).
set -u

if [ $# -lt 2 ] || [ $# -gt 3 ]; then
    echo "usage: $0 QWERL_BINARY SCENARIO_NAME [GEOMETRY_DUMP]" >&2
    exit 2
fi
QWERL=$1
SCENARIO=$2
GEOMETRY_DUMP=${3:-$(dirname "$1")/a11y/a11y_geometry_dump}
E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
SCENARIO_FILE=$E2E_DIR/scenarios/$SCENARIO.sh
# shellcheck source=SCRIPTDIR/lib.sh
source "$E2E_DIR/lib.sh"

require_built program "$QWERL"
require_built "geometry dump" "$GEOMETRY_DUMP"
require_scenario "$SCENARIO_FILE"
require_tools xdotool xclip xwininfo xprop

E2E_WM=${QWERL_E2E_WM:-openbox}
case "$E2E_WM" in
    openbox | metacity) ;;
    *)
        echo "FAIL: QWERL_E2E_WM=$E2E_WM: the scenarios run under openbox or metacity" >&2
        exit 1
        ;;
esac

E2E_TMP=$(mktemp -d /tmp/qwerl-e2e.XXXXXX)
XVFB_PID=
WM_PID=
export E2E_TMP

# shellcheck disable=SC2317 # run by the EXIT trap
cleanup() {
    local step
    for step in "${E2E_EXIT_STEPS[@]}"; do
        "$step"
    done
    # Only the processes this run started, by their ids.
    qwerl_stop_all
    [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null
    if [ -n "$XVFB_PID" ]; then
        kill "$XVFB_PID" 2>/dev/null
        wait "$XVFB_PID" 2>/dev/null
    fi
    rm -rf "$E2E_TMP"
}

trap cleanup EXIT

start_own_display() {
    if ! command -v Xvfb >/dev/null; then
        echo "SKIP: Xvfb is not installed; real-window scenarios need it (package xvfb)"
        exit 77
    fi
    # Xvfb picks a free display number itself and tells it through -displayfd.
    local fdfile=$E2E_TMP/display
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -nolisten unix-abstract \
        3>"$fdfile" >"$E2E_TMP/xvfb.log" 2>&1 &
    XVFB_PID=$!
    local _
    for _ in $(seq 1 100); do
        if [ -s "$fdfile" ]; then
            break
        fi
        if ! kill -0 "$XVFB_PID" 2>/dev/null; then
            echo "SKIP: Xvfb could not start:"
            sed 's/^/    /' "$E2E_TMP/xvfb.log"
            XVFB_PID=
            exit 77
        fi
        sleep 0.05
    done
    if [ ! -s "$fdfile" ]; then
        echo "SKIP: Xvfb did not report a display within 5 s"
        exit 77
    fi
    DISPLAY=:$(head -n1 "$fdfile")
    export DISPLAY
    command -v "$E2E_WM" >/dev/null || fail "$E2E_WM is missing (scripts/deps-test.txt lists it)"
    case "$E2E_WM" in
        openbox)
            openbox --sm-disable --config-file "$E2E_DIR/openbox-rc.xml" >"$E2E_TMP/wm.log" 2>&1 &
            ;;
        metacity)
            # Its settings live in memory only: nothing is read from or written to the user's
            # own, and no settings daemon is needed.
            GSETTINGS_BACKEND=memory metacity --sm-disable --compositor=none >"$E2E_TMP/wm.log" 2>&1 &
            ;;
    esac
    WM_PID=$!
    wait_for "the window manager" 5 wm_running || fail "$E2E_WM did not start: $(cat "$E2E_TMP/wm.log")"
}

# A display we cannot reach (a stale DISPLAY) counts as none; a scenario for metacity always
# brings its own.
if [ "$E2E_WM" != openbox ] || [ -z "${DISPLAY:-}" ] || ! xprop -root >/dev/null 2>&1; then
    start_own_display
fi

export QT_QPA_PLATFORM=xcb
export XDG_CONFIG_HOME=$E2E_TMP/config
export XDG_RUNTIME_DIR=$E2E_TMP/runtime
export XDG_STATE_HOME=$E2E_TMP/state
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" "$XDG_STATE_HOME"
chmod 700 "$XDG_RUNTIME_DIR"
SETTINGS=$XDG_CONFIG_HOME/qwerl/ROLLSUM.INI
export QWERL SETTINGS

load_geometry "$GEOMETRY_DUMP"
echo "scenario $SCENARIO on display $DISPLAY"
# shellcheck source=/dev/null
source "$SCENARIO_FILE"
echo "PASS: $SCENARIO"
exit 0
