# shellcheck shell=bash
# A modal dialog cannot be minimised away. openbox offers a minimise box on the options dialog,
# and minimising it takes the tape window down with it; both come back at once, and the keys go
# to the dialog again: a tape length typed then is saved on OK.

qwerl_start
open_tape
open_options
wait_for "the options dialog to be active" 5 is_active "$OPTIONS" || fail "the options dialog is not active"

xdotool windowminimize "$OPTIONS"
# Both windows must be shown, and stay so: give the window manager time to have iconified them.
sleep 0.5
wait_for "the options dialog to be shown again" 5 is_normal_state "$OPTIONS" ||
    fail "the minimised options dialog stays hidden (WM_STATE $(wm_state "$OPTIONS"))"
wait_for "the tape window to be shown again" 5 is_normal_state "$TAPE" ||
    fail "the tape window stays hidden behind the minimised dialog (WM_STATE $(wm_state "$TAPE"))"
note "after minimising the dialog: dialog $(wm_state "$OPTIONS"), tape window $(wm_state "$TAPE")"
screenshot minimise-restored
wait_for "the options dialog to be active again" 5 is_active "$OPTIONS" ||
    fail "the options dialog came back without the keyboard (active: $(window_title "$(active_window)"))"

click "$OPTIONS" FormOptions TextTapeLen
press_keys ctrl+a
type_text "77"
press_keys Return
wait_for "the options dialog to close on Enter" 5 window_gone "Rollsum Options" || fail "Enter did not close the dialog"
wait_for "the tape length in the settings file" 5 settings_is Options TapeLength 77 ||
    fail "the tape length typed after the dialog came back was not saved: $(cat "$SETTINGS" 2>/dev/null)"
note "TapeLength typed after the dialog came back: $(settings_value Options TapeLength)"

activate "$LAUNCHER"
click "$LAUNCHER" qwerl1 Command1    # Done
qwerl_wait_exit 5 || fail "\"Done\" did not end the program"
