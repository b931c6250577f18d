#!/bin/bash
# Runs one scenario of the Wayland session against the real program:
#   run-weston.sh QWERL_BINARY SCENARIO_NAME
# The session is Debian's weston on its headless backend with XWayland, as a Wayland desktop runs
# it: WAYLAND_DISPLAY, DISPLAY (weston's own X server) and XDG_SESSION_TYPE=wayland are set, and
# QT_QPA_PLATFORM is not, so the program chooses its platform itself. weston's X window manager
# places windows itself and keeps none on top, so scenarios here check the platform, never the
# placement.
#
# Exit status: 0 passed, 1 failed, 77 skipped (weston or XWayland missing, or weston cannot start).
set -u

if [ $# -ne 2 ]; then
    echo "usage: $0 QWERL_BINARY SCENARIO_NAME" >&2
    exit 2
fi
QWERL=$1
SCENARIO=$2
E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
SCENARIO_FILE=$E2E_DIR/scenarios/$SCENARIO.sh
# shellcheck source=SCRIPTDIR/lib.sh
source "$E2E_DIR/lib.sh"

require_built program "$QWERL"
require_scenario "$SCENARIO_FILE"
for tool in weston Xwayland; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed; the Wayland session needs it (packages weston, xwayland)"
        exit 77
    fi
done
require_tools xdotool xprop

E2E_TMP=$(mktemp -d /tmp/qwerl-weston.XXXXXX)
WESTON_PID=
export E2E_TMP

# shellcheck disable=SC2317 # run by the EXIT trap
cleanup() {
    # Only the processes this run started, by their ids; weston ends its XWayland itself.
    qwerl_stop_all
    if [ -n "$WESTON_PID" ]; then
        kill "$WESTON_PID" 2>/dev/null
        wait "$WESTON_PID" 2>/dev/null
    fi
    rm -rf "$E2E_TMP"
}

trap cleanup EXIT

export XDG_RUNTIME_DIR=$E2E_TMP/runtime
export XDG_CONFIG_HOME=$E2E_TMP/config
export XDG_STATE_HOME=$E2E_TMP/state
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" "$XDG_STATE_HOME"
chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM DISPLAY WAYLAND_DISPLAY

# weston names the X display it serves in its log once XWayland listens.
weston --backend=headless-backend.so --xwayland --socket=qwerl-e2e --idle-time=0 \
    >"$E2E_TMP/weston.log" 2>&1 &
WESTON_PID=$!
weston_x_display() {
    sed -n 's/.*xserver listening on display \(:[0-9][0-9]*\).*/\1/p' "$E2E_TMP/weston.log" | head -n1
}
# shellcheck disable=SC2317 # run by wait_for
weston_ready() {
    [ -S "$XDG_RUNTIME_DIR/qwerl-e2e" ] && [ -n "$(weston_x_display)" ]
}
if ! wait_for "weston with XWayland" 10 weston_ready; then
    echo "SKIP: weston could not start with XWayland:"
    sed 's/^/    /' "$E2E_TMP/weston.log" | tail -n 20
    exit 77
fi
WESTON_X_DISPLAY=$(weston_x_display)
export WAYLAND_DISPLAY=qwerl-e2e XDG_SESSION_TYPE=wayland WESTON_X_DISPLAY QWERL

echo "scenario $SCENARIO in weston's Wayland session $WAYLAND_DISPLAY, XWayland on $WESTON_X_DISPLAY"
# shellcheck source=/dev/null
source "$SCENARIO_FILE"
echo "PASS: $SCENARIO"
exit 0
