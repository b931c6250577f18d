# shellcheck shell=bash
# "qwerl --tape", the desktop entry's "Tape Calculator" action: the program starts as always (the
# launcher in front of the about box), then the tape window opens as after a click on "Tape": at
# the top of the screen on the launcher's left edge, active, and the launcher's text explains it.
qwerl_start_with --tape
window_id "About" >/dev/null || fail "the about box did not appear"
TAPE=$(window_id "Tape Calculator") || fail "--tape did not open \"Tape Calculator\""
wait_for "the tape window to be managed" 5 has_frame "$TAPE"

expect_tape_placed "$TAPE"

# The launcher is still centred where the tape window was placed from.
read -r sw sh < <(screen_size)
read -r lx ly lw lh < <(frame_rect "$LAUNCHER")
expect_near "launcher centre x" $((lx + lw / 2)) $((sw / 2)) 1
expect_near "launcher centre y" $((ly + lh / 2)) $((sh / 2)) 1

wait_for "the tape window to be active" 5 is_active "$TAPE" ||
    fail "the active window is $(window_title "$(active_window)"), not the tape window"
note "the tape window is active"
set_clipboard "(empty)"
type_text "12+3="
press_keys ctrl+r
wait_for "the result on the clipboard" 5 clipboard_is "15." || fail "Copy Result after 12+3= gave [$(clipboard)]"
note "typed at once into the tape window: 12+3= gives [15.]"

click "$LAUNCHER" qwerl1 Text1
press_keys ctrl+a ctrl+c
wait_for "the launcher's text on the clipboard" 5 clipboard_is "Tape and RPN Calculator are provided as a bonus addon." ||
    fail "launcher text after --tape: [$(clipboard)]"
note "launcher text: [$(clipboard)]"
