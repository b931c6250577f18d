# shellcheck shell=bash
# The drag-and-drop calculator stays above every window, yet no modal dialog opens underneath it:
# with the calculator open, the tape window's options dialog, its Save As and font dialogs, the
# RPN calculator's message box, and the calculator's own about box, note prompt and message box
# each come up above it; the windows that are not modal stay below it.

qwerl_start
# The calculator, at its place, covers the launcher's "Tape" and "Rpn": those open first.
open_tape
activate "$LAUNCHER"
click "$LAUNCHER" qwerl1 Command2    # Rpn
RPN=$(window_id "RPN Calculator") || fail "\"Rpn\" did not open \"RPN Calculator\""
wait_for "the RPN window to be managed" 5 has_frame "$RPN"
activate "$LAUNCHER"
click "$LAUNCHER" qwerl1 Command3    # Drag n Drop
CALC=$(window_id "Drag and Drop Calculator") || fail "\"Drag n Drop\" did not open \"Drag and Drop Calculator\""
wait_for "the calculator to be managed" 5 has_frame "$CALC"
activate "$TAPE"
wait_for "the calculator above the tape window" 5 stacked_above "$CALC" "$TAPE" ||
    fail "the tape window covers the calculator: stacking $(stacking_order | tr '\n' ' ')"

# expect_above_calculator WHAT DIALOG: the dialog comes after the calculator in the stacking order.
expect_above_calculator() {
    wait_for "$1 above the calculator" 5 stacked_above "$2" "$CALC" ||
        fail "$1 opened underneath the calculator: stacking $(stacking_order | tr '\n' ' '), calculator $CALC, dialog $2"
    note "$1 ($(window_title "$2")) is stacked above the calculator"
}
# close_dialog WHAT DIALOG: Esc closes it.
close_dialog() {
    local title
    title=$(window_title "$2")
    wait_for "$1 to take the keyboard" 5 is_active "$2" || fail "$1 is not active"
    press_keys Escape
    wait_for "$1 to close" 5 window_gone "$title" || fail "Esc did not close $1"
}

open_options
expect_above_calculator "the options dialog" "$OPTIONS"
screenshot ontop-options
close_dialog "the options dialog" "$OPTIONS"

activate "$TAPE"
menu f a    # Save tape As...
SAVE=$(dialog_over "$TAPE" "the Save As dialog")
expect_above_calculator "the Save As dialog" "$SAVE"
close_dialog "the Save As dialog" "$SAVE"

activate "$TAPE"
menu v f    # Tape Font...
FONT=$(dialog_over "$TAPE" "the font dialog")
expect_above_calculator "the font dialog" "$FONT"
close_dialog "the font dialog" "$FONT"

activate "$RPN"
type_text "1"
press_keys Return
type_text "0/"
ERROR_BOX=$(dialog_over "$RPN" "the RPN calculator's message box")
expect_above_calculator "the RPN calculator's message box" "$ERROR_BOX"
close_dialog "the RPN calculator's message box" "$ERROR_BOX"

click "$CALC" Calculator Command1    # &Trace, which shows "&Note"
activate "$CALC"
press_keys alt+n    # &Note
NOTE=$(dialog_over "$CALC" "the note prompt")
expect_above_calculator "the note prompt" "$NOTE"
close_dialog "the note prompt" "$NOTE"

click "$CALC" Calculator number_1
click "$CALC" Calculator Operator_0    # /
click "$CALC" Calculator number_0
click "$CALC" Calculator Operator_4    # =
DIVIDE_BOX=$(dialog_over "$CALC" "the calculator's message box")
expect_above_calculator "the calculator's message box" "$DIVIDE_BOX"
close_dialog "the calculator's message box" "$DIVIDE_BOX"

activate "$CALC"
menu f Down
press_keys Return    # About
ABOUT=$(dialog_over "$CALC" "the calculator's about box")
expect_above_calculator "the calculator's about box" "$ABOUT"
click "$ABOUT" about Command1    # Ok - fine!
wait_for "the about box to close" 5 window_gone "About" || fail "\"Ok - fine!\" did not close the about box"

activate "$LAUNCHER"
click "$LAUNCHER" qwerl1 Command1    # Done
qwerl_wait_exit 5 || fail "\"Done\" did not end the program"
