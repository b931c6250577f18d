# shellcheck shell=bash
# A Wayland session (run by run-weston.sh): where an X server is at hand the suite runs on X11
# through XWayland, so it can place its windows, and says nothing about Wayland; without one it
# runs as a Wayland client and says once on standard error what it cannot do there.
wayland_line="qwerl: running as a Wayland client: its windows cannot be placed, the drag-and-drop calculator cannot stay on top and Num Lock is unknown"

x_launcher() {
    DISPLAY=$WESTON_X_DISPLAY xdotool search --name '^Qwerl Demo$' 2>/dev/null | head -n1
}
x_launcher_shown() {
    [ -n "$(x_launcher)" ]
}

# DISPLAY and WAYLAND_DISPLAY both set: the launcher is an X window on weston's X server.
DISPLAY=$WESTON_X_DISPLAY "$QWERL" >"$E2E_TMP/x11.log" 2>&1 &
QWERL_PID=$!
QWERL_PIDS+=("$QWERL_PID")
wait_for "the launcher on XWayland" 15 x_launcher_shown ||
    fail "no \"Qwerl Demo\" X window on $WESTON_X_DISPLAY; the program said: $(cat "$E2E_TMP/x11.log")"
note "launcher found as X window $(x_launcher) on $WESTON_X_DISPLAY"
qwerl_running || fail "the program ended: $(cat "$E2E_TMP/x11.log")"
if grep -q 'Wayland' "$E2E_TMP/x11.log"; then
    fail "on X11 the program spoke of Wayland: $(cat "$E2E_TMP/x11.log")"
fi
kill "$QWERL_PID"
wait "$QWERL_PID" 2>/dev/null
wait_for "the launcher to go" 5 test -z "$(x_launcher)" || true

# DISPLAY unset: a Wayland client, which says so once and keeps running.
"$QWERL" >"$E2E_TMP/wayland.log" 2>&1 &
QWERL_PID=$!
QWERL_PIDS+=("$QWERL_PID")
said_its_line() {
    grep -qxF "$wayland_line" "$E2E_TMP/wayland.log"
}
wait_for "the line about Wayland" 15 said_its_line ||
    fail "expected [$wayland_line] on standard error, got [$(cat "$E2E_TMP/wayland.log")]"
sleep 1
qwerl_running || fail "the Wayland client ended: $(cat "$E2E_TMP/wayland.log")"
expect_eq "lines on standard error" "$(wc -l <"$E2E_TMP/wayland.log")" 1
expect_eq "X windows of the Wayland client" "$(x_launcher)" ""
note "said: [$(cat "$E2E_TMP/wayland.log")]"
