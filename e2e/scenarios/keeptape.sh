# shellcheck shell=bash
# View > Keep Tape: the tape and the calculator's state come back in the next run, after "Done",
# after a kill -9 a second and a half after the last key, and after SIGTERM right after a key. Off
# (the default), nothing is written under the state folder.
KEPT=$XDG_STATE_HOME/qwerl/KEPTTAPE.TXT
state_folder_empty() { [ -z "$(find "$XDG_STATE_HOME" -mindepth 1 2>/dev/null)" ]; }

qwerl_start
open_tape
type_text "1+2="
state_folder_empty || fail "written under the state folder with Keep Tape off: $(find "$XDG_STATE_HOME")"
note "Keep Tape off: nothing under the state folder"
press_keys ctrl+n
menu v k
wait_for "KeepTape=-1 in the settings file" 5 settings_is Options KeepTape -1 ||
    fail "KeepTape not saved: $(cat "$SETTINGS" 2>/dev/null)"
wait_for "the kept tape" 5 test -s "$KEPT" || fail "View > Keep Tape wrote no $KEPT"
type_text "12+3=7*"
set_clipboard "(empty)"
press_keys ctrl+c
expected_tape=$(printf '12.\t +\r\n3.\t =\r\n15.\t T\r\n \t \r\n7.\t *\r\n' | visible)
tape_copied() { [ "$(clipboard_visible)" = "$expected_tape" ]; }
wait_for "the tape on the clipboard" 5 tape_copied || fail "Copy gave [$(clipboard_visible)]"
activate "$LAUNCHER"
click "$LAUNCHER" qwerl1 Command1    # Done
qwerl_wait_exit 5 || fail "\"Done\" did not end the program"

# After "Done": the same tape, display and pending operator.
qwerl_start
open_tape
set_clipboard "(empty)"
press_keys ctrl+c
wait_for "the kept tape on the clipboard" 5 tape_copied ||
    fail "after \"Done\" and a new start Copy gave [$(clipboard_visible)], expected [$expected_tape]"
press_keys ctrl+r
wait_for "the kept display" 5 clipboard_is "7." || fail "the kept display was [$(clipboard)]"
type_text "2="
press_keys ctrl+r
wait_for "7 * 2 = 14" 5 clipboard_is "14." || fail "7 * 2 = after the restart gave [$(clipboard)]"
note "after Done and a new start: the same tape, display [7.] and pending *; 2= gives [14.]"

# kill -9 a second and a half after the last key: nothing is lost.
type_text "5+"
sleep 1.5
kill -9 "$QWERL_PID"
wait "$QWERL_PID" 2>/dev/null
qwerl_start
open_tape
set_clipboard "(empty)"
press_keys ctrl+r
wait_for "the display kept before kill -9" 5 clipboard_is "5." ||
    fail "after kill -9 the display was [$(clipboard)]"
press_keys ctrl+c
last_row() { clipboard_visible | grep -q '5\.<TAB> +<CR><LF>$'; }
wait_for "the row 5 +" 5 last_row || fail "after kill -9 the tape was [$(clipboard_visible)]"
note "after kill -9 1.5 s after the last key: display [5.], last row [5. +]"

# SIGTERM at once after a key: it is written on the way out. The "=" comes within a second of the
# "6", which was written at once, so only the way out writes it; the program has carried it out
# (Copy Result shows it) before the signal, since keys still on their way are lost at SIGTERM.
type_text "6"
set_clipboard "(empty)"
type_text "="
press_keys ctrl+r
wait_for "6= carried out" 5 clipboard_is "11." || fail "5 + 6 = gave [$(clipboard)]"
kill -TERM "$QWERL_PID"
qwerl_wait_exit 5 || fail "SIGTERM did not end the program"
qwerl_start
open_tape
set_clipboard "(empty)"
press_keys ctrl+r
wait_for "the total kept at SIGTERM" 5 clipboard_is "11." ||
    fail "after SIGTERM right after 6= the display was [$(clipboard)]"
note "after SIGTERM right after a key: display [11.]"
