# shellcheck shell=bash
# The tape calculator: "Tape" opens it at the top of the screen on the launcher's left edge and
# explains itself in the launcher's text box; a calculation typed on the keyboard comes back through
# Copy Result (Ctrl+R), Copy Value (Ctrl+Shift+C) and Copy (Ctrl+C), also when typed right after a
# menu closed with Esc;
# Fixed - 2 decimals reformats the display and is saved at once; "Tape" pressed again brings the
# same window back to its place; "Done" ends the program without writing the window positions.
qwerl_start
click "$LAUNCHER" qwerl1 Command4    # Tape
TAPE=$(window_id "Tape Calculator") || fail "\"Tape\" did not open \"Tape Calculator\""
wait_for "the tape window to be managed" 5 has_frame "$TAPE"

expect_tape_placed "$TAPE"

click "$LAUNCHER" qwerl1 Text1
press_keys ctrl+a ctrl+c
wait_for "the launcher's text on the clipboard" 5 clipboard_is "Tape and RPN Calculator are provided as a bonus addon." ||
    fail "launcher text after \"Tape\": [$(clipboard)]"
note "launcher text: [$(clipboard)]"

activate "$TAPE"
set_clipboard "(empty)"
type_text "12+3="
press_keys ctrl+r
wait_for "the result on the clipboard" 5 clipboard_is "15." || fail "Copy Result after 12+3= gave [$(clipboard)]"
note "Copy Result after 12+3=: [15.]"

press_keys ctrl+c
expected_tape=$(printf '12.\t +\r\n3.\t =\r\n15.\t T\r\n \t \r\n' | visible)
tape_copied() { [ "$(clipboard_visible)" = "$expected_tape" ]; }
wait_for "the tape on the clipboard" 5 tape_copied || fail "Copy gave [$(clipboard_visible)], expected [$expected_tape]"
note "Copy: [$expected_tape]"

type_text "*67="
press_keys ctrl+shift+c
wait_for "the plain value on the clipboard" 5 clipboard_is "1005" || fail "Copy Value after *67= gave [$(clipboard)]"
note "Copy Value after *67=: [1005]"
press_keys Escape

# A menu closed with one Esc hands the keys back to the calculator at once.
menus_before=$(program_window_count)
press_keys alt+v
wait_for "the View menu to open" 5 more_program_windows_than "$menus_before" || fail "Alt+V opened no menu"
press_keys Escape
no_menu_shown() { [ "$(program_window_count)" -le "$menus_before" ]; }
wait_for "the View menu to close" 5 no_menu_shown || fail "Esc left the View menu open"
set_clipboard "(empty)"
type_text "12+3="
press_keys ctrl+r
wait_for "the result typed after the menu closed" 5 clipboard_is "15." ||
    fail "12+3= typed after Esc closed the View menu gave [$(clipboard)]"
note "keys after a menu closed with Esc: [15.]"

# View > Fixed - 2 decimals: the display changes at once and the choice is saved at once.
menu v 2
wait_for "FixedFloat=1 in the settings file" 5 settings_is Options FixedFloat 1 ||
    fail "FixedFloat not saved: $(cat "$SETTINGS" 2>/dev/null)"
press_keys ctrl+r
wait_for "the result in two decimals" 5 clipboard_is "15.00" || fail "Copy Result in Fixed - 2 decimals gave [$(clipboard)]"
note "Copy Result in Fixed - 2 decimals: [15.00]"

# Moved away and "Tape" pressed again: the same window goes back to its place and keeps its state.
away() { ! tape_at_top_left_of_launcher "$TAPE"; }
xdotool windowmove "$TAPE" 300 500
wait_for "the tape window to move away" 5 away || fail "the tape window cannot be moved"
activate "$LAUNCHER"
click "$LAUNCHER" qwerl1 Command4    # Tape
wait_for "the tape window back in its place" 5 tape_at_top_left_of_launcher "$TAPE" ||
    fail "pressing \"Tape\" again left the tape window at $(frame_rect "$TAPE")"
expect_eq "the same tape window" "$(find_window "Tape Calculator")" "$TAPE"
activate "$TAPE"
set_clipboard "(empty)"
press_keys ctrl+r
wait_for "the kept result" 5 clipboard_is "15.00" || fail "after \"Tape\" again Copy Result gave [$(clipboard)]"
note "pressed again: back in place, Copy Result still [15.00]"

# "Done" ends the program at once: the tape window does not write its positions.
activate "$LAUNCHER"
click "$LAUNCHER" qwerl1 Command1    # Done
qwerl_wait_exit 5 || fail "\"Done\" did not end the program"
if settings_has Position "Main Left"; then
    fail "\"Done\" wrote the window positions: $(cat "$SETTINGS")"
fi
note "no window positions written"
