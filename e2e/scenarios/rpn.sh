# The RPN calculator: "Rpn" opens it on the launcher's corner and moves it back there when pressed
# again; it computes from the keyboard; Escape ends the whole program and writes no settings.
#
# The window has no clipboard, so its result is read as pixels: after 12 Enter 3 + the readout must
# show exactly the picture it shows while 15 is being typed (both read "15"), and not the picture
# of 9 (12 Enter 3 -). The controls sit below the menu bar in an area this many twips high:
RPN_AREA_HEIGHT=3615
READOUT=(120 120 3495 375)

qwerl_start
click "$LAUNCHER" 1080 2700 915 375
RPN=$(window_id "RPN Calculator") || fail "\"Rpn\" did not open \"RPN Calculator\""
wait_for "the RPN window to be managed" 5 has_frame "$RPN"

at_launcher_corner() {
    local a b
    a=$(frame_rect "$RPN" | cut -d' ' -f1,2)
    b=$(frame_rect "$LAUNCHER" | cut -d' ' -f1,2)
    [ "$a" = "$b" ]
}
wait_for "the RPN window on the launcher's corner" 5 at_launcher_corner ||
    fail "RPN window at $(frame_rect "$RPN"), launcher at $(frame_rect "$LAUNCHER")"
note "the RPN window's frame corner is the launcher's: $(frame_rect "$RPN" | cut -d' ' -f1,2)"

read -r _ _ _ client_h < <(client_rect "$RPN")
area_top=$((client_h - $(twips_to_px $RPN_AREA_HEIGHT)))
readout() { region_digest "$RPN" "${READOUT[@]}" "$area_top"; }

activate "$RPN"
fresh=$(readout)
type_text "12"; press_keys Return; type_text "3+"
sleep 0.3
sum=$(readout)
[ "$sum" != "$fresh" ] || fail "the readout did not change after 12 Enter 3 +"
type_text "15"
sleep 0.3
typed=$(readout)
expect_eq "readout after 12 Enter 3 + against the typed 15" "$sum" "$typed"
press_keys Return; type_text "6-"    # 15 - 6
sleep 0.3
nine=$(readout)
type_text "12"; press_keys Return; type_text "3-"
sleep 0.3
expect_eq "readout after 12 Enter 3 - against 15 Enter 6 -" "$(readout)" "$nine"
[ "$nine" != "$sum" ] || fail "9 and 15 look the same: the readout is not what is compared"
qwerl_running || fail "the program ended while keys were typed"

# Moved away and opened again: back on the launcher's corner.
away() { ! at_launcher_corner; }
xdotool windowmove "$RPN" 700 600
wait_for "the RPN window to move away" 5 away || fail "the RPN window cannot be moved"
activate "$LAUNCHER"
click "$LAUNCHER" 1080 2700 915 375
wait_for "the RPN window back on the launcher's corner" 5 at_launcher_corner ||
    fail "pressing \"Rpn\" again left the window at $(frame_rect "$RPN")"
expect_eq "the same RPN window" "$(find_window "RPN Calculator")" "$RPN"
expect_eq "its readout kept" "$(readout)" "$nine"

# Escape ends everything at once.
activate "$RPN"
press_keys Escape
qwerl_wait_exit 5 || fail "Escape in the RPN window did not end the program"
expect_eq "exit status after Escape" "$QWERL_STATUS" 0
[ ! -e "$SETTINGS" ] || fail "a settings file was written: $(cat "$SETTINGS")"
note "no settings file written"
