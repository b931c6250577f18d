# shellcheck shell=bash
# Without a compositing manager (openbox alone) the screen shows no window's transparency: the
# drag icon's window is shaped to its picture, so that what lies around the picture stays in
# sight instead of an opaque square.
qwerl_start_with --dragcalc
CALC=$(window_id "Drag and Drop Calculator") || fail "--dragcalc did not open \"Drag and Drop Calculator\""
wait_for "the calculator to be managed" 5 has_frame "$CALC"

# The drag icon's window: the program's unmanaged window of the icon's size.
icon_window() {
    local w
    for w in $(xdotool search --onlyvisible --pid "$QWERL_PID" 2>/dev/null); do
        if xwininfo -id "$w" 2>/dev/null | grep -q 'Override Redirect State: yes' &&
            xwininfo -id "$w" | grep -q -- '-geometry 32x32'; then
            echo "$w"
            return 0
        fi
    done
    return 1
}

read -r fx fy < <(control_point "$CALC" Calculator Readout)
pointer_to "$fx" "$fy"
sleep 0.1
xdotool mousedown 3
sleep 0.15
for i in $(seq 1 8); do
    xdotool mousemove --sync $((fx + 4 * i)) $((fy + 5 * i))
    sleep 0.05
done
wait_for "the drag icon" 5 icon_window || { xdotool mouseup 3; fail "no drag icon window while dragging"; }
ICON=$(icon_window)
sleep 0.3
shape=$(xwininfo -shape -id "$ICON" | sed -n 's/.*Window shape extents: *//p')
xdotool mouseup 3
[ -n "$shape" ] || fail "the drag icon's window has no shape: its transparent pixels show opaque"
[ "$shape" != "32x32+0+0" ] || fail "the drag icon's window is shaped to its whole square"
note "the drag icon's window is shaped to its picture: $shape"
