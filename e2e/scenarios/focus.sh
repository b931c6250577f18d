# shellcheck shell=bash
# The focused control shows its focus from the moment its window opens: the RPN window's "L" and
# the options dialog's "No additions" look other than once the focus has left them. Tab into the
# paper tape marks the last printed row, the total above its blank row, and Shift+Up then takes
# the row above it too.

# expect_focus_shown WID WINDOW CONTROL WHAT MOVE...: the control's picture changes when the keys
# or clicks MOVE take the focus away from it.
expect_focus_shown() {
    local wid=$1 window=$2 control=$3 what=$4 focused
    shift 4
    focused=$(region_digest "$wid" "$window" "$control") || fail "cannot read $what"
    screenshot "focus-$control"
    "$@"
    sleep 0.3
    [ "$(region_digest "$wid" "$window" "$control")" != "$focused" ] ||
        fail "$what looks the same with the focus and without it"
    note "$what shows its focus"
}

qwerl_start_with --rpn
RPN=$(window_id "RPN Calculator") || fail "--rpn did not open \"RPN Calculator\""
wait_for "the RPN window to be active" 5 is_active "$RPN" || activate "$RPN"
sleep 0.3
expect_focus_shown "$RPN" Calcrpn LastX "the RPN window's \"L\"" click "$RPN" Calcrpn Number_1

open_tape
open_options
sleep 0.3
expect_focus_shown "$OPTIONS" FormOptions OptionWhere_0 "the options dialog's \"No additions\"" press_keys Tab
close_options

activate "$TAPE"
type_text "1+2+3="
press_keys Tab
sleep 0.3
screenshot focus-tape
set_clipboard "(nothing copied)"
press_keys shift+Up ctrl+c
# The clipboard's last line feed is lost to the shell.
wait_for "the rows on the clipboard" 5 clipboard_is $'3.\t =\r\n6.\t T\r' ||
    fail "Tab, Shift+Up, Ctrl+C copied [$(clipboard_visible)]"
note "Tab, Shift+Up, Ctrl+C copied the total and the row above it"
