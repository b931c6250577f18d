# shellcheck shell=bash
# Saving the tape through the real Save As dialog: a typed path is written with the tape text and
# named in the caption; Save tape then rewrites that file without asking; a name typed without an
# extension gets ".TAP".
qwerl_start
open_tape
type_text "7*6="

# save_as PATH: File > Save tape As..., the path typed into the name field, Enter.
save_as() {
    activate "$TAPE"
    menu f a
    local dialog
    dialog=$(window_id "Save Tape As") || fail "File > Save tape As... did not open \"Save Tape As\""
    wait_for "the Save As dialog to be active" 5 is_active "$dialog" || fail "the Save As dialog is not active"
    sleep 0.3
    press_keys ctrl+a
    type_text "$1"
    press_keys Return
    wait_for "the Save As dialog to close" 5 window_gone "Save Tape As" || fail "the Save As dialog did not close"
}

file_visible() {
    visible <"$1"
}

DAY1=$E2E_TMP/day1.tap
save_as "$DAY1"
wait_for "the tape file" 5 test -s "$DAY1" || fail "no tape file $DAY1"
expect_eq "tape file" "$(file_visible "$DAY1")" "$(printf '7.\t *\r\n6.\t =\r\n42.\t T\r\n \t \r\n' | visible)"
wait_for "the caption to name the file" 5 sh -c "[ \"\$(xdotool getwindowname $TAPE)\" = 'Rollsum - ($DAY1)' ]" ||
    fail "caption after Save tape As: [$(window_title "$TAPE")]"
note "caption: [$(window_title "$TAPE")]"

# More keys, then Save tape: the same file again, no dialog, the same text Copy gives.
type_text "+8="
press_keys ctrl+c
sleep 0.3
copied=$(clipboard_visible)
before=$(file_visible "$DAY1")
menu f s
file_changed() { [ "$(file_visible "$DAY1")" != "$before" ]; }
wait_for "the file to be rewritten" 5 file_changed || fail "Save tape did not rewrite $DAY1"
window_gone "Save Tape As" || fail "Save tape asked for a name again"
expect_eq "tape file after Save tape, against Copy" "$(file_visible "$DAY1")" "$copied"

# A name without an extension gets the default one.
save_as "$E2E_TMP/report"
wait_for "report.TAP" 5 test -s "$E2E_TMP/report.TAP" || fail "typing \"report\" did not save report.TAP: $(ls "$E2E_TMP")"
expect_eq "report.TAP holds the tape" "$(file_visible "$E2E_TMP/report.TAP")" "$copied"
wait_for "the caption to name report.TAP" 5 sh -c "[ \"\$(xdotool getwindowname $TAPE)\" = 'Rollsum - ($E2E_TMP/report.TAP)' ]" ||
    fail "caption after saving report: [$(window_title "$TAPE")]"
note "caption: [$(window_title "$TAPE")]"
