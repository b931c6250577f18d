# shellcheck shell=bash
# Correcting an entry and undoing it in the real tape window: a row walked to with the arrow keys,
# Edit > Correct Entry... (Ctrl+E) retypes its number and everything after it is totalled again; a
# number the calculator could not type keeps the dialog open; Ctrl+Z and Ctrl+Y take the
# correction back and bring it again.
qwerl_start
open_tape
type_text "12+3-4="

# copied_is TEXT: Copy (Ctrl+C) gives the whole tape as TEXT (rows as printf writes them).
copied_is() {
    local expected
    expected=$(printf '%b' "$1" | visible)
    set_clipboard "(empty)"
    press_keys ctrl+c
    tape_is() { [ "$(clipboard_visible)" = "$expected" ]; }
    wait_for "the tape on the clipboard" 5 tape_is || fail "Copy gave [$(clipboard_visible)], expected [$expected]"
}
copied_is '12.\t +\r\n3.\t -\r\n4.\t =\r\n11.\t T\r\n \t \r\n'

# The grid, its last row, then up to the row "3. -".
click "$TAPE" FormCalc GridTape
press_keys ctrl+End Up Up Up
press_keys ctrl+e
DIALOG=$(window_id "Correct Entry") || fail "Ctrl+E opened no \"Correct Entry\" dialog"
wait_for "the correction dialog to be active" 5 is_active "$DIALOG" || fail "the correction dialog is not active"
sleep 0.3
# Refused inside the dialog: it stays open.
press_keys ctrl+a
type_text "12..5"
press_keys Return
sleep 0.5
[ -n "$(find_window "Correct Entry")" ] || fail "the dialog closed on 12..5"
note "12..5 refused, the dialog stays open"
press_keys ctrl+a
type_text "5"
press_keys Return
wait_for "the correction dialog to close" 5 window_gone "Correct Entry" || fail "the dialog did not close on 5"
copied_is '12.\t +\r\n5.\t -\r\n4.\t =\r\n13.\t T\r\n \t \r\n'
set_clipboard "(empty)"
press_keys ctrl+r
wait_for "the new total" 5 clipboard_is "13." || fail "Copy Result after the correction gave [$(clipboard)]"
note "corrected 3 to 5: the total is 13"

press_keys ctrl+z
copied_is '12.\t +\r\n3.\t -\r\n4.\t =\r\n11.\t T\r\n \t \r\n'
press_keys ctrl+y
copied_is '12.\t +\r\n5.\t -\r\n4.\t =\r\n13.\t T\r\n \t \r\n'
set_clipboard "(empty)"
press_keys ctrl+r
wait_for "the result after the redo" 5 clipboard_is "13." || fail "Copy Result after the redo gave [$(clipboard)]"
note "undo and redo of the correction"

# New tape, then Undo: the tape comes back.
menu f n
# An empty tape copies nothing: the clipboard keeps what it held.
set_clipboard "(empty)"
press_keys ctrl+c
sleep 0.5
expect_eq "Copy of the new tape" "$(clipboard)" "(empty)"
press_keys ctrl+z
copied_is '12.\t +\r\n5.\t -\r\n4.\t =\r\n13.\t T\r\n \t \r\n'
note "New tape undone"
expect_done_ends_program
