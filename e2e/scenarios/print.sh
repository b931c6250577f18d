# shellcheck shell=bash
# File > Print Tape... (Ctrl+P) opens Qt's print dialog; with no printer installed it offers
# "Print to File (PDF)", which writes Rollsum.pdf into the home folder (a private one here). The PDF
# holds the tape's rows, its header and the page number, read back with pdftotext.
export HOME=$E2E_TMP/home
mkdir -p "$HOME"
PDF=$HOME/Rollsum.pdf

qwerl_start
open_tape
type_text "12+3="
press_keys ctrl+p
PRINT=$(window_id "Print") || fail "Ctrl+P opened no \"Print\" dialog"
wait_for "the print dialog to be managed" 5 has_frame "$PRINT"
activate "$PRINT"
press_keys Return
wait_for "the print dialog to close" 5 window_gone "Print" || fail "Return did not print"
pdf_written() { pdfinfo "$PDF" >/dev/null 2>&1; }
wait_for "$PDF" 5 pdf_written || fail "no PDF written: $(ls -la "$HOME")"

text=$(pdftotext -layout "$PDF" - | tr -d '\f' | sed -e 's/  */ /g' -e 's/^ //' -e 's/ $//' | grep -v '^$')
note "printed: $(tr '\n' '|' <<<"$text")"
expect_eq "the header" "$(head -n1 <<<"$text" | cut -d' ' -f1)" "Rollsum"
expect_eq "the rows" "$(sed -n '2,4p' <<<"$text" | tr '\n' '|')" "12. +|3. =|15. T|"
expect_eq "the page number" "$(tail -n1 <<<"$text")" "Page 1 of 1"
qwerl_running || fail "the program ended while printing"
