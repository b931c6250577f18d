# The drag-and-drop calculator: "Drag n Drop" opens it half its width left of the launcher, above
# every other window; its keypad computes; right-button drags carry values from its display to the
# launcher's text box, from the text box to its memory list and from the memory to its display;
# "&Copy" shows what the display holds. File > About is modal. Its "&Exit" closes only this window.
#
# The controls sit below the menu bar in an area this many twips high:
DRAG_AREA_HEIGHT=3390
READOUT=(300 120 2655 375)
LIST1=(3600 180 1935 1980)
TEXT1=(2820 360 3795 1995)

qwerl_start
# The about box of the start-up first goes away, so that the calculator's own About is a new one.
STARTUP_ABOUT=$(window_id "About") || fail "no about box at start-up"
click "$STARTUP_ABOUT" 1260 2400 1815 495
wait_for "the start-up about box to close" 5 window_gone "About" || fail "\"Ok - fine!\" did not close the about box"
click "$LAUNCHER" 3720 2700 1275 375
CALC=$(window_id "Drag and Drop Calculator") || fail "\"Drag n Drop\" did not open \"Drag and Drop Calculator\""
wait_for "the calculator to be managed" 5 has_frame "$CALC"

beside_launcher() {
    local cx cy cw ch lx ly lw lh
    read -r cx cy cw ch < <(frame_rect "$CALC")
    read -r lx ly lw lh < <(frame_rect "$LAUNCHER")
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

read -r _ _ _ client_h < <(client_rect "$CALC")
area_top=$((client_h - $(twips_to_px $DRAG_AREA_HEIGHT)))
# calc_click LEFT TOP WIDTH HEIGHT: a control of the calculator's layout.
calc_click() {
    local x y w h
    read -r x y w h < <(client_rect "$CALC")
    pointer_to $((x + $(twips_to_px $(($1 + $3 / 2))))) $((y + area_top + $(twips_to_px $(($2 + $4 / 2)))))
    xdotool click 1
    sleep 0.1
}
calc_point() {
    local x y w h
    read -r x y w h < <(client_rect "$CALC")
    echo $((x + $(twips_to_px $(($1 + $3 / 2))))) $((y + area_top + $(twips_to_px $(($2 + $4 / 2)))))
}
copied() { ! clipboard_is "(nothing copied)"; }
calc_copy() {
    set_clipboard "(nothing copied)"
    calc_click 960 2880 915 375    # "&Copy"
    wait_for "the clipboard to change" 5 copied || true
    clipboard
}

# 12 + 3 = on the keypad.
calc_click 240 1680 495 495     # 1
calc_click 720 1680 495 495     # 2
calc_click 2040 1680 495 495    # +
calc_click 1200 1680 495 495    # 3
calc_click 1920 2280 615 375    # =
expect_eq "display after 1 2 + 3 =, copied" "$(calc_copy)" "15"

# The launcher's text box holds "sum=" with the insertion point at its end.
click "$LAUNCHER" "${TEXT1[@]}"
press_keys ctrl+a
type_text "sum="
launcher_text() {
    click "$LAUNCHER" "${TEXT1[@]}"
    press_keys ctrl+a ctrl+c
    sleep 0.2
    clipboard
}

# Display -> text box: the display text goes in at the insertion point.
read -r fx fy < <(calc_point "${READOUT[@]}")
read -r tx ty < <(control_point "$LAUNCHER" "${TEXT1[@]}")
right_drag "$fx" "$fy" "$tx" "$ty"
expect_eq "launcher text after dragging the display onto it" "$(launcher_text)" "sum=15"

# Text box -> memory list: the whole text becomes one entry, and the first entry is selected.
read -r mx my < <(calc_point "${LIST1[@]}")
right_drag "$tx" "$ty" "$mx" "$my"

# Memory -> display, after clearing the display; then "&Copy" shows what arrived.
calc_click 2040 720 495 495     # C
expect_eq "display after C" "$(calc_copy)" "0."
right_drag "$mx" "$my" "$fx" "$fy"
expect_eq "display after dragging the memory entry onto it" "$(calc_copy)" "sum=15"

# Display -> memory adds a second entry ("0." after C) and leaves the first one selected, so
# memory -> display brings the first entry back.
calc_click 2040 720 495 495     # C
right_drag "$fx" "$fy" "$mx" "$my"
right_drag "$mx" "$my" "$fx" "$fy"
expect_eq "the first memory entry is still the selected one" "$(calc_copy)" "sum=15"

# File > About shows the about box modally: the keypad takes no click until it is closed.
calc_click 2040 720 495 495     # C
activate "$CALC"
menu f Down
press_keys Return
ABOUT=$(window_id "About") || fail "File > About showed no about box"
wait_for "the about box to be managed" 5 has_frame "$ABOUT"
read -r ax ay _ _ < <(frame_rect "$ABOUT")
expect_eq "about box frame (px)" "$ax $ay" "$(twips_to_px 200) $(twips_to_px 200)"
calc_click 720 720 495 495      # 8, refused while the box is open
click "$ABOUT" 1260 2400 1815 495
wait_for "the about box to close" 5 window_gone "About" || fail "\"Ok - fine!\" did not close the modal about box"
expect_eq "display after clicking 8 while the about box was open" "$(calc_copy)" "0."
calc_click 720 720 495 495      # 8, taken now
expect_eq "display after clicking 8 with the about box closed" "$(calc_copy)" "8."

# "&Exit" closes the calculator only.
calc_click 2580 2640 735 375
wait_for "the calculator to close" 5 window_gone "Drag and Drop Calculator" || fail "\"&Exit\" did not close the calculator"
qwerl_running || fail "the program ended with the calculator"
window_shown "Qwerl Demo" || fail "the launcher went away with the calculator"
note "\"&Exit\" closed the calculator; the launcher stays"

click "$LAUNCHER" 5340 2700 1215 435    # Done
qwerl_wait_exit 5 || fail "\"Done\" did not end the program"
