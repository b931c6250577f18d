# shellcheck shell=bash
# The drag-and-drop calculator: "Drag n Drop" opens it half its width left of the launcher, above
# every other window; its keypad computes; right-button drags carry values from its display to the
# launcher's text box, from the text box to its memory list and from the memory to its display;
# "&Copy" shows what the display holds. File > About is modal. Its "&Exit" closes only this window.

qwerl_start
# The about box of the start-up first goes away, so that the calculator's own About is a new one.
STARTUP_ABOUT=$(window_id "About") || fail "no about box at start-up"
click "$STARTUP_ABOUT" about Command1    # Ok - fine!
wait_for "the start-up about box to close" 5 window_gone "About" || fail "\"Ok - fine!\" did not close the about box"
click "$LAUNCHER" qwerl1 Command3    # Drag n Drop
CALC=$(window_id "Drag and Drop Calculator") || fail "\"Drag n Drop\" did not open \"Drag and Drop Calculator\""
wait_for "the calculator to be managed" 5 has_frame "$CALC"

beside_launcher() {
    local cx cy cw lx ly
    read -r cx cy cw _ < <(frame_rect "$CALC")
    read -r lx ly _ _ < <(frame_rect "$LAUNCHER")
    [ "$cy" -eq "$ly" ] && [ "$cx" -eq $((lx - cw / 2)) ]
}
wait_for "the calculator half its width left of the launcher" 5 beside_launcher ||
    fail "calculator at $(frame_rect "$CALC"), launcher at $(frame_rect "$LAUNCHER")"
note "calculator frame $(frame_rect "$CALC"), launcher frame $(frame_rect "$LAUNCHER")"

# Above the other windows, also when the launcher is activated.
xprop -id "$CALC" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || fail "the calculator is not kept above other windows"
activate "$LAUNCHER"
order=$(stacking_order | grep -n -x -e "$LAUNCHER" -e "$CALC" | cut -d: -f2 | tr '\n' ' ')
expect_eq "stacking with the launcher active, bottom first" "$order" "$LAUNCHER $CALC "

# calc_click CONTROL: a control of the calculator.
calc_click() {
    click "$CALC" Calculator "$1"
    sleep 0.1
}
# point_of WID WINDOW CONTROL: sets x and y to the control's centre on the screen.
point_of() {
    local point
    point=$(control_point "$@") || exit 1
    read -r x y <<<"$point"
}
copied() { ! clipboard_is "(nothing copied)"; }
calc_copy() {
    set_clipboard "(nothing copied)"
    calc_click cop    # "&Copy"
    wait_for "the clipboard to change" 5 copied || true
    clipboard
}

# 12 + 3 = on the keypad.
calc_click number_1
calc_click number_2
calc_click Operator_1    # +
calc_click number_3
calc_click Operator_4    # =
expect_eq "display after 1 2 + 3 =, copied" "$(calc_copy)" "15"

# The launcher's text box holds "sum=" with the insertion point at its end.
click "$LAUNCHER" qwerl1 Text1
press_keys ctrl+a
type_text "sum="
launcher_text() {
    click "$LAUNCHER" qwerl1 Text1
    press_keys ctrl+a ctrl+c
    sleep 0.2
    clipboard
}

# Display -> text box: the display text goes in at the insertion point.
point_of "$CALC" Calculator Readout
fx=$x fy=$y
point_of "$LAUNCHER" qwerl1 Text1
tx=$x ty=$y
right_drag "$fx" "$fy" "$tx" "$ty"
expect_eq "launcher text after dragging the display onto it" "$(launcher_text)" "sum=15"

# Text box -> memory list: the whole text becomes one entry, and the first entry is selected.
point_of "$CALC" Calculator List1
mx=$x my=$y
right_drag "$tx" "$ty" "$mx" "$my"

# Memory -> display, after clearing the display; then "&Copy" shows what arrived.
calc_click Cancel    # C
expect_eq "display after C" "$(calc_copy)" "0."
right_drag "$mx" "$my" "$fx" "$fy"
expect_eq "display after dragging the memory entry onto it" "$(calc_copy)" "sum=15"

# Display -> memory adds a second entry ("0." after C) and leaves the first one selected, so
# memory -> display brings the first entry back.
calc_click Cancel    # C
right_drag "$fx" "$fy" "$mx" "$my"
right_drag "$mx" "$my" "$fx" "$fy"
expect_eq "the first memory entry is still the selected one" "$(calc_copy)" "sum=15"

# File > About shows the about box modally: the keypad takes no click until it is closed.
calc_click Cancel    # C
activate "$CALC"
menu f Down
press_keys Return
ABOUT=$(window_id "About") || fail "File > About showed no about box"
wait_for "the about box to be managed" 5 has_frame "$ABOUT"
read -r ax ay _ _ < <(frame_rect "$ABOUT")
expect_eq "about box frame (px)" "$ax $ay" "$(twips_to_px 200) $(twips_to_px 200)"
calc_click number_8    # refused while the box is open
click "$ABOUT" about Command1    # Ok - fine!
wait_for "the about box to close" 5 window_gone "About" || fail "\"Ok - fine!\" did not close the modal about box"
expect_eq "display after clicking 8 while the about box was open" "$(calc_copy)" "0."
calc_click number_8    # taken now
expect_eq "display after clicking 8 with the about box closed" "$(calc_copy)" "8."

# "&Exit" closes the calculator only.
calc_click byby    # "&Exit"
wait_for "the calculator to close" 5 window_gone "Drag and Drop Calculator" || fail "\"&Exit\" did not close the calculator"
qwerl_running || fail "the program ended with the calculator"
window_shown "Qwerl Demo" || fail "the launcher went away with the calculator"
note "\"&Exit\" closed the calculator; the launcher stays"

click "$LAUNCHER" qwerl1 Command1    # Done
qwerl_wait_exit 5 || fail "\"Done\" did not end the program"
