# shellcheck shell=bash
# The tape window's Num Lock indicator follows the keyboard's Num Lock: at once when the key is
# pressed in the window, and within its one-second poll (waited for at least 2 s) when the key goes
# to another window. Num Lock is left as it was found (off on the scenario's own X server).

qwerl_start
open_tape
num_lock_for_scenario off

indicator() { region_digest "$TAPE" FormCalc NumLockState; }
indicator_is() { [ "$(indicator)" = "$1" ]; }
indicator_is_not() { [ "$(indicator)" != "$1" ]; }

# toggle_num_lock STATE: presses Num_Lock and waits for the keyboard to be in STATE.
toggle_num_lock() {
    xdotool key Num_Lock
    wait_for "Num Lock $1" 2 num_lock_is "$1" || fail "Num_Lock did not switch Num Lock $1"
}

activate "$TAPE"
off=$(indicator) || fail "the Num Lock indicator cannot be read"
screenshot numlock-off
toggle_num_lock on
wait_for "the indicator to show Num Lock on" 3 indicator_is_not "$off" ||
    fail "Num Lock on, pressed in the tape window: the indicator still shows it off"
on=$(indicator)
screenshot numlock-on
note "pressed in the tape window: the indicator shows Num Lock on"

# With the launcher active only the poll can tell the tape window.
activate "$LAUNCHER"
toggle_num_lock off
wait_for "the indicator to show Num Lock off again" 3 indicator_is "$off" ||
    fail "Num Lock off, pressed in the launcher: the indicator did not follow within 2 s"
note "pressed in the launcher: the indicator shows Num Lock off again"
toggle_num_lock on
wait_for "the indicator to show Num Lock on again" 3 indicator_is "$on" ||
    fail "Num Lock on, pressed in the launcher: the indicator did not follow within 2 s"
note "pressed in the launcher: the indicator shows Num Lock on again"
toggle_num_lock off
wait_for "the indicator to show Num Lock off at the end" 3 indicator_is "$off" ||
    fail "Num Lock off at the end: the indicator did not follow within 2 s"

click "$LAUNCHER" qwerl1 Command1    # Done
qwerl_wait_exit 5 || fail "\"Done\" did not end the program"
