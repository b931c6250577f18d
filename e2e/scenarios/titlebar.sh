# shellcheck shell=bash
# Title-bar boxes, under metacity, which offers only what the hints allow, and under mutter: no
# window of the suite can be maximised (each has a fixed size), the about box and the options dialog
# cannot be minimised either, and the tape window can (its close sequence tells the minimised state
# apart); the Motif decorations match. Every window is checked: the launcher, the start-up about
# box, the tape window, the options dialog, the RPN calculator, the drag-and-drop calculator and its
# modal about box. Each shows the suite's icon. "Done" then ends the program at once.

qwerl_start
STARTUP_ABOUT=$(window_id "About") || fail "no about box at start-up"
wait_for "the about box to be managed" 5 has_frame "$STARTUP_ABOUT" || true
# The start-up box is checked while it stands; its "Ok - fine!" then makes way for the modal one.
check_title_bar "the start-up about box" "$STARTUP_ABOUT" no-minimise
expect_suite_icon "the start-up about box" "$STARTUP_ABOUT"
click "$STARTUP_ABOUT" about Command1    # Ok - fine!
wait_for "the start-up about box to close" 5 window_gone "About" || fail "\"Ok - fine!\" did not close the about box"
check_title_bar "the launcher" "$LAUNCHER"

open_tape
check_title_bar "the tape window" "$TAPE" minimise
expect_suite_icon "the tape window" "$TAPE"
open_options
check_title_bar "the options dialog" "$OPTIONS" no-minimise
screenshot titlebar-options
press_keys Escape
wait_for "the options dialog to close" 5 window_gone "Rollsum Options" || fail "Esc did not close the options dialog"

activate "$LAUNCHER"
click "$LAUNCHER" qwerl1 Command2    # Rpn
RPN=$(window_id "RPN Calculator") || fail "\"Rpn\" did not open \"RPN Calculator\""
wait_for "the RPN window to be managed" 5 has_frame "$RPN" || true
check_title_bar "the RPN calculator" "$RPN"
expect_suite_icon "the RPN calculator" "$RPN"

activate "$LAUNCHER"
click "$LAUNCHER" qwerl1 Command3    # Drag n Drop
CALC=$(window_id "Drag and Drop Calculator") || fail "\"Drag n Drop\" did not open \"Drag and Drop Calculator\""
wait_for "the calculator to be managed" 5 has_frame "$CALC" || true
check_title_bar "the drag-and-drop calculator" "$CALC"
expect_suite_icon "the drag-and-drop calculator" "$CALC"
activate "$CALC"
menu f Down
press_keys Return    # About
ABOUT=$(window_id "About") || fail "File > About showed no about box"
wait_for "the modal about box to be managed" 5 has_frame "$ABOUT" || true
check_title_bar "the modal about box" "$ABOUT" no-minimise
click "$ABOUT" about Command1    # Ok - fine!
wait_for "the modal about box to close" 5 window_gone "About" || fail "\"Ok - fine!\" did not close the modal about box"

expect_done_ends_program
