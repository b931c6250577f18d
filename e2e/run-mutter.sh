#!/bin/bash
# Runs one real-window scenario in the Wayland session of Debian's default desktop:
#   run-mutter.sh QWERL_BINARY SCENARIO_NAME [GEOMETRY_DUMP]
# The session is mutter, headless on a virtual 1280 x 1024 monitor, in a session bus of its own
# (dbus-run-session) and a private XDG_RUNTIME_DIR. mutter runs the scenario itself, with the
# DISPLAY, XAUTHORITY and WAYLAND_DISPLAY of its XWayland; QT_QPA_PLATFORM is not set, so the
# program chooses X11 by itself, under mutter as its X window manager: frames, placement, stacking
# and drags between X windows as on that desktop. Its XWayland is rootless: there is no root window
# to take a picture of, so screenshots are taken per window.
#
# Exit status: 0 passed, 1 failed, 77 skipped (mutter, XWayland or dbus-run-session missing, or
# mutter cannot start).
set -u

E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=SCRIPTDIR/lib.sh
source "$E2E_DIR/lib.sh"

# ---- inside the session: mutter runs this script again with --inside --------------------------
if [ "${1:-}" = --inside ]; then
    shift
    QWERL=$1
    SCENARIO=$2
    GEOMETRY_DUMP=$3
    # What the outer part reads: that the session came up, and how the scenario ended.
    echo started >"$E2E_TMP/session"
    # shellcheck disable=SC2317 # run by the EXIT trap
    cleanup() {
        local status=$? step
        for step in "${E2E_EXIT_STEPS[@]}"; do
            "$step"
        done
        # Only the processes this run started, by their ids.
        qwerl_stop_all
        echo "$status" >"$E2E_TMP/status"
    }
    trap cleanup EXIT
    export QWERL_E2E_ROOTLESS=1
    wait_for "mutter to manage the screen" 10 wm_running || fail "mutter manages no screen"
    load_geometry "$GEOMETRY_DUMP"
    echo "scenario $SCENARIO in mutter's Wayland session $WAYLAND_DISPLAY, XWayland on $DISPLAY"
    # shellcheck source=/dev/null
    source "$E2E_DIR/scenarios/$SCENARIO.sh"
    echo "PASS: $SCENARIO"
    exit 0
fi

# ---- outside: the session around the scenario -----------------------------------------------------
if [ $# -lt 2 ] || [ $# -gt 3 ]; then
    echo "usage: $0 QWERL_BINARY SCENARIO_NAME [GEOMETRY_DUMP]" >&2
    exit 2
fi
QWERL=$1
SCENARIO=$2
GEOMETRY_DUMP=${3:-$(dirname "$1")/a11y/a11y_geometry_dump}

require_built program "$QWERL"
require_built "geometry dump" "$GEOMETRY_DUMP"
require_scenario "$E2E_DIR/scenarios/$SCENARIO.sh"
for tool in mutter Xwayland dbus-run-session; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed; the mutter session needs it (packages mutter, xwayland, dbus-daemon)"
        exit 77
    fi
done
require_tools xdotool xclip xwininfo xprop xwd

E2E_TMP=$(mktemp -d /tmp/qwerl-mutter.XXXXXX)
export E2E_TMP
trap 'rm -rf "$E2E_TMP"' EXIT

export XDG_RUNTIME_DIR=$E2E_TMP/runtime
export XDG_CONFIG_HOME=$E2E_TMP/config
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME"
chmod 700 "$XDG_RUNTIME_DIR"
export SETTINGS=$XDG_CONFIG_HOME/qwerl/ROLLSUM.INI
export XDG_SESSION_TYPE=wayland
unset QT_QPA_PLATFORM DISPLAY WAYLAND_DISPLAY XAUTHORITY DBUS_SESSION_BUS_ADDRESS
# mutter's settings live in memory only: nothing is read from or written to the user's own.
export GSETTINGS_BACKEND=memory

# mutter ends when the scenario does; the timeout only guards against a session that never comes up
# or never ends.
timeout 55 dbus-run-session -- mutter --wayland --headless --virtual-monitor 1280x1024 \
    --wayland-display "qwerl-e2e-$$" -- \
    bash "$E2E_DIR/run-mutter.sh" --inside "$QWERL" "$SCENARIO" "$GEOMETRY_DUMP" \
    >"$E2E_TMP/output" 2>&1
# The scenario's own lines, without mutter's and the bus's.
grep -v -E '^(libmutter-|Window manager warning|\(mutter:|dbus-daemon\[|Failed to initialize glamor|Mutter terminated)|^$' \
    "$E2E_TMP/output"
if [ ! -f "$E2E_TMP/session" ]; then
    echo "SKIP: mutter could not start its session:"
    sed 's/^/    /' "$E2E_TMP/output" | tail -n 20
    exit 77
fi
if [ ! -f "$E2E_TMP/status" ]; then
    echo "FAIL: the scenario did not end within the session's time" >&2
    exit 1
fi
exit "$(cat "$E2E_TMP/status")"
