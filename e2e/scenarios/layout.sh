# shellcheck shell=bash
# A German keyboard layout, whose numeric keypad types "," for its decimal key: that key still types
# a decimal point in the tape and RPN calculators, while the main keyboard's comma keeps doing
# nothing. The physical key is pressed (its key code from the server's keymap), so the layout
# decides what it types. Layout and Num Lock are left as they were found.

layout_before=$(setxkbmap -query | sed -n 's/^layout: *//p')
restore_layout() {
    setxkbmap "${layout_before:-us}"
}
at_exit restore_layout
setxkbmap de || fail "setxkbmap de failed"

decimal_key=$(xkbcomp -xkb "$DISPLAY" - 2>/dev/null | sed -n 's/^ *<KPDL> = \([0-9]*\);.*/\1/p' | head -n1)
[ -n "$decimal_key" ] || fail "the keymap has no keypad decimal key <KPDL>"
decimal_symbols=$(xkbcomp -xkb "$DISPLAY" - 2>/dev/null | sed -n '/^ *key <KPDL> *{/,/};/p' | tr -s ' \n' ' ')
grep -q 'KP_Delete, *KP_Separator' <<<"$decimal_symbols" ||
    fail "the German layout's keypad decimal key is not KP_Separator: $decimal_symbols"
note "layout de: the keypad decimal key (key code $decimal_key) types KP_Separator"

# With Num Lock off the key is the keypad's Delete.
num_lock_for_scenario on

qwerl_start
open_tape
set_clipboard "(empty)"
type_text "12"
press_keys "$decimal_key"
type_text "5+1="
press_keys ctrl+r
wait_for "the total of 12,5 + 1" 5 clipboard_is "13.5" ||
    fail "12, keypad decimal, 5+1= gave [$(clipboard)] on the tape calculator"
note "tape: 12 (keypad decimal) 5 + 1 = gives [13.5]"
type_text "1,5+1="
press_keys ctrl+r
wait_for "the main keyboard's comma ignored" 5 clipboard_is "16." ||
    fail "1,5+1= typed on the main keyboard gave [$(clipboard)]"
note "tape: 1,5+1= on the main keyboard gives [16.]"

activate "$LAUNCHER"
click "$LAUNCHER" qwerl1 Command2    # Rpn
RPN=$(window_id "RPN Calculator") || fail "\"Rpn\" did not open \"RPN Calculator\""
wait_for "the RPN window to be managed" 5 has_frame "$RPN"
activate "$RPN"
readout_is() { [ "$(region_digest "$RPN" Calcrpn Readout)" = "$1" ]; }
fresh=$(region_digest "$RPN" Calcrpn Readout)
type_text "12.5"
typed=$(settled_readout "$RPN" "$fresh") || fail "the readout did not change when 12.5 was typed"
press_keys Return
type_text "7"
seven=$(settled_readout "$RPN" "$typed") || fail "the readout did not change when 7 was typed"
press_keys Return
type_text "12"
press_keys "$decimal_key"
type_text "5"
wait_for "12 (keypad decimal) 5 to show the picture of 12.5" 5 readout_is "$typed" ||
    fail "12, keypad decimal, 5 does not show what 12.5 typed shows in the RPN calculator"
note "RPN: 12 (keypad decimal) 5 shows what 12.5 typed shows (7 showed another picture: ${seven:0:8})"
