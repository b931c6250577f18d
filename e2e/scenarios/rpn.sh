# shellcheck shell=bash
# The RPN calculator: "Rpn" opens it on the launcher's corner and moves it back there when pressed
# again; it computes from the keyboard; "Exit" discards it; Escape ends the whole program and
# writes no settings.
#
# The window has no clipboard, so its result is read as pixels: a computed result must show
# exactly the picture of the same number typed in (9 typed, then 15 Enter 6 - gives the picture of
# 9; 15 typed, then 12 Enter 3 + gives the picture of 15).

qwerl_start
click "$LAUNCHER" qwerl1 Command2    # Rpn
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

readout() { region_digest "$RPN" Calcrpn Readout; }

readout_is() { [ "$(readout)" = "$1" ]; }

activate "$RPN"
fresh=$(readout)
type_text "9"
nine=$(settled_readout "$RPN" "$fresh") || fail "the readout did not change when 9 was typed"
press_keys Return
type_text "15"
fifteen=$(settled_readout "$RPN" "$nine") || fail "the readout did not change when 15 was typed"
press_keys Return
type_text "6-"
wait_for "15 Enter 6 - to show the picture of 9" 5 readout_is "$nine" || fail "15 Enter 6 - does not show 9"
note "15 Enter 6 - shows what a typed 9 shows"
type_text "12"
press_keys Return
type_text "3+"
wait_for "12 Enter 3 + to show the picture of 15" 5 readout_is "$fifteen" || fail "12 Enter 3 + does not show 15"
note "12 Enter 3 + shows what a typed 15 shows"
qwerl_running || fail "the program ended while keys were typed"

# Moved away and opened again: back on the launcher's corner.
away() { ! at_launcher_corner; }
xdotool windowmove "$RPN" 700 600
wait_for "the RPN window to move away" 5 away || fail "the RPN window cannot be moved"
activate "$LAUNCHER"
click "$LAUNCHER" qwerl1 Command2    # Rpn
wait_for "the RPN window back on the launcher's corner" 5 at_launcher_corner ||
    fail "pressing \"Rpn\" again left the window at $(frame_rect "$RPN")"
expect_eq "the same RPN window" "$(find_window "RPN Calculator")" "$RPN"
expect_eq "its readout kept" "$(readout)" "$fifteen"

# "Exit", the menu bar's only item, unloads the window: the next one starts from "0" again.
read -r rx ry _ _ < <(client_rect "$RPN")
read -r _ area_top _ _ < <(client_place "$RPN" Calcrpn client)
pointer_to $((rx + 12)) $((ry + area_top / 2))
xdotool click 1
wait_for "the RPN window to close" 5 window_gone "RPN Calculator" || fail "Exit did not close the RPN window"
qwerl_running || fail "Exit ended the program"
activate "$LAUNCHER"
click "$LAUNCHER" qwerl1 Command2    # Rpn
RPN=$(window_id "RPN Calculator") || fail "\"Rpn\" did not open the RPN window again"
wait_for "the new RPN window on the launcher's corner" 5 at_launcher_corner ||
    fail "the new RPN window is at $(frame_rect "$RPN")"
wait_for "the new window's readout to show 0" 5 readout_is "$fresh" || fail "the new RPN window does not start from 0"
note "Exit, then Rpn: a new window on the launcher's corner showing 0"

# Escape ends everything at once.
activate "$RPN"
press_keys Escape
qwerl_wait_exit 5 || fail "Escape in the RPN window did not end the program"
expect_eq "exit status after Escape" "$QWERL_STATUS" 0
[ ! -e "$SETTINGS" ] || fail "a settings file was written: $(cat "$SETTINGS")"
note "no settings file written"
