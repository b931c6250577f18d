# shellcheck shell=bash
# Settings kept across a restart: the tape hidden, Fixed - 2 decimals, and the window positions
# written when the tape window closes (File > Exit); the next run opens the narrow window, shows
# two decimals and puts the options dialog where it was left.
# The keypad half, and beside it the tape half.
read -r _ _ keypad_width _ < <(dump_control FormCalc ButtonPanel)
read -r tape_left _ tape_width _ < <(dump_control FormCalc TapePanel)

client_width() {
    client_rect "$1" | cut -d' ' -f3
}
narrow() {
    [ "$(client_width "$TAPE")" -eq "$keypad_width" ]
}

qwerl_start
open_tape
wide_width=$(client_width "$TAPE")
expect_eq "client width with the tape (keypad and tape halves)" "$wide_width" $((tape_left + tape_width))

menu v t
wait_for "the window to narrow" 5 narrow || fail "View > Tape Visible left the window $(client_width "$TAPE") wide"
wait_for "TapeVisible=0" 5 settings_is Options TapeVisible 0 || fail "TapeVisible not saved: $(cat "$SETTINGS" 2>/dev/null)"
note "tape hidden: client width $(client_width "$TAPE") (was $wide_width); TapeVisible=0"
menu v 2
wait_for "FixedFloat=1" 5 settings_is Options FixedFloat 1 || fail "FixedFloat not saved"

# The options dialog moved by the user, then cancelled; the tape window moved too.
open_options
xdotool windowmove "$OPTIONS" 500 400
sleep 0.5
read -r ox oy _ _ < <(frame_rect "$OPTIONS")
press_keys Escape
wait_for "the options dialog to close" 5 window_gone "Rollsum Options" || fail "Esc did not close the dialog"
xdotool windowmove "$TAPE" 600 300
sleep 0.5
read -r mx my _ _ < <(frame_rect "$TAPE")

# File > Exit closes the tape window only and writes the positions of both windows, in twips.
activate "$TAPE"
menu f x
wait_for "the tape window to close" 5 window_gone "Tape Calculator" || fail "File > Exit did not close the tape window"
qwerl_running || fail "File > Exit ended the program"
wait_for "the positions in the settings file" 5 settings_has Position "Options Top" ||
    fail "no positions written at close: $(cat "$SETTINGS")"
expect_eq "Main Left" "$(settings_value Position "Main Left")" $((mx * 15))
expect_eq "Main Top" "$(settings_value Position "Main Top")" $((my * 15))
expect_eq "Options Left" "$(settings_value Position "Options Left")" $((ox * 15))
expect_eq "Options Top" "$(settings_value Position "Options Top")" $((oy * 15))

activate "$LAUNCHER"
click "$LAUNCHER" qwerl1 Command1    # Done
qwerl_wait_exit 5 || fail "\"Done\" did not end the program"

# The next run.
qwerl_start
open_tape
wait_for "the narrow window" 5 narrow || fail "after a restart the window is $(client_width "$TAPE") wide: the tape shows"
note "narrow after the restart: client width $(client_width "$TAPE")"
set_clipboard "(empty)"
type_text "5"
press_keys ctrl+r
wait_for "two decimals" 5 clipboard_is "5.00" || fail "after a restart 5 shows as [$(clipboard)]"
note "5 shows as [5.00]"
open_options
read -r nx ny _ _ < <(frame_rect "$OPTIONS")
expect_eq "options dialog where it was left" "$nx $ny" "$ox $oy"
press_keys Escape
