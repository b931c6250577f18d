# shellcheck shell=bash
# Paste options through the real options dialog: "Add after each Line" and a tape length typed
# with a letter in it are saved on OK (Enter); Esc and the window manager's close box leave the
# settings alone; a pasted column of numbers is then added up line by line; a shorter tape length
# cuts the tape at once. A 2 MB paste adds up; "Done" during a long paste ends the program.
#
# The dialog's controls:
WHERE_LINE=(FormOptions OptionWhere_2)      # "Add after each &Line"
WHERE_NUMBER=(FormOptions OptionWhere_1)
WHAT_MINUS=(FormOptions OptionWhat_1)       # "-"
TAPELEN_BOX=(FormOptions TextTapeLen)

qwerl_start
open_tape

# The dialog is modal: it must also take the keyboard.
open_active_options() {
    open_options
    wait_for "the options dialog to be active" 5 is_active "$OPTIONS" || fail "the options dialog is not active"
}

open_active_options
read -r ox oy _ _ < <(frame_rect "$OPTIONS")
expect_near "options dialog Left (px), default 240 twips" "$ox" "$(twips_to_px 240)" 1
expect_near "options dialog Top (px), default 240 twips" "$oy" "$(twips_to_px 240)" 1
read -r _ _ cw ch < <(client_rect "$OPTIONS")
read -r need_w need_h < <(controls_extent FormOptions FramePaste FrameTapeLen ButtonOk ButtonCancel)
if [ "$cw" -lt "$need_w" ] || [ "$ch" -lt "$need_h" ]; then
    fail "the options dialog's client area ${cw}x${ch} cuts off its controls"
fi

click "$OPTIONS" "${WHERE_LINE[@]}"
click "$OPTIONS" "${TAPELEN_BOX[@]}"
press_keys ctrl+a
type_text "20x00"
press_keys Return
wait_for "the options dialog to close on Enter" 5 window_gone "Rollsum Options" || fail "Enter did not close the dialog"
wait_for "the paste options in the settings file" 5 settings_is Options PasteAddWhere 2 ||
    fail "PasteAddWhere not saved: $(cat "$SETTINGS" 2>/dev/null)"
expect_eq "TapeLength saved (2000 typed, held at 1000)" "$(settings_value Options TapeLength)" 1000
expect_eq "PasteAddWhat saved" "$(settings_value Options PasteAddWhat)" 0

# Esc cancels: nothing is saved.
open_active_options
click "$OPTIONS" "${WHERE_NUMBER[@]}"
click "$OPTIONS" "${WHAT_MINUS[@]}"
press_keys Escape
wait_for "the options dialog to close on Esc" 5 window_gone "Rollsum Options" || fail "Esc did not close the dialog"
sleep 0.3
expect_eq "PasteAddWhere after Esc" "$(settings_value Options PasteAddWhere)" 2
expect_eq "PasteAddWhat after Esc" "$(settings_value Options PasteAddWhat)" 0

# The window manager's close box counts as Cancel too.
open_active_options
click "$OPTIONS" "${WHERE_NUMBER[@]}"
read -r ox oy ow _ < <(frame_rect "$OPTIONS")
pointer_to $((ox + ow - 10)) $((oy + 10))
xdotool click 1
wait_for "the close box to close the dialog" 5 window_gone "Rollsum Options" || fail "the close box did not close the dialog"
sleep 0.3
expect_eq "PasteAddWhere after the close box" "$(settings_value Options PasteAddWhere)" 2

# A pasted column: each line end presses "+".
activate "$TAPE"
set_clipboard "$(printf '12\r\n30\r\n=')"
press_keys ctrl+v
sleep 0.3
press_keys ctrl+r
wait_for "the sum on the clipboard" 5 clipboard_is "42." || fail "after pasting 12 / 30 / = Copy Result gave [$(clipboard)]"
note "Copy Result after the paste: [42.]"
press_keys ctrl+c
expected_tape=$(printf '12.\t +\r\n30.\t =\r\n42.\t T\r\n \t \r\n' | visible)
tape_copied() { [ "$(clipboard_visible)" = "$expected_tape" ]; }
wait_for "the tape on the clipboard" 5 tape_copied || fail "Copy gave [$(clipboard_visible)], expected [$expected_tape]"
note "Copy: [$expected_tape]"

# A longer column, then a tape length of 5 (held at 40): the tape is cut to its 40 newest rows at once.
set_clipboard "$(for _ in $(seq 1 60); do printf '1\r\n'; done)"
press_keys ctrl+v
open_active_options
click "$OPTIONS" "${TAPELEN_BOX[@]}"
press_keys ctrl+a
type_text "5"
press_keys Return
wait_for "the options dialog to close" 5 window_gone "Rollsum Options" || fail "Enter did not close the dialog"
wait_for "TapeLength=40" 5 settings_is Options TapeLength 40 || fail "TapeLength 5 not saved as 40: $(cat "$SETTINGS")"
activate "$TAPE"
press_keys ctrl+c
expected_tape=$(for _ in $(seq 1 40); do printf '1.\t +\r\n'; done | visible)
wait_for "the cut tape on the clipboard" 5 tape_copied || fail "Copy after cutting the tape to 40 rows gave [$(clipboard_visible)]"
note "the tape holds its 40 newest rows"

# A column of 2 MB: the owner hands it over in pieces (INCR), which the paste reads directly from
# the X server. Every line end presses "+": the total is the number of lines.
activate "$TAPE"
press_keys Escape
awk 'BEGIN {for (i = 0; i < 700000; i++) printf "1\r\n"}' | xclip -i -selection clipboard
press_keys ctrl+v
# Copy Result is refused while the paste runs; once it is over the total comes.
total_is_lines() { press_keys ctrl+r; sleep 0.2; clipboard_is "700,000."; }
wait_for "the 2 MB paste's total" 20 total_is_lines || fail "after a 2 MB paste Copy Result gave [$(clipboard)]"
note "a 2 MB paste totals [700,000.]"

# "Done" clicked while a long paste runs behind its progress dialog ends the program at once.
activate "$TAPE"
awk 'BEGIN {for (i = 0; i < 5000000; i++) printf "1\r\n"}' | xclip -i -selection clipboard
press_keys ctrl+v
wait_for "the paste's progress dialog" 5 window_shown "Rollsum" || fail "a 20 MB paste showed no progress dialog"
click "$LAUNCHER" qwerl1 Command1    # Done
qwerl_wait_exit 5 || fail "\"Done\" during a paste did not end the program"
note "\"Done\" during a 20 MB paste ended the program"
