#!/bin/bash
# Opens every window of the suite under a private Xvfb (1280 x 1024, openbox) and saves a PNG of
# each into docs/screenshots/:
#   scripts/screenshots.sh [--dark] [QWERL_BINARY [GEOMETRY_DUMP]]
# (default: build/qwerl, and a11y/a11y_geometry_dump beside it for the places of the controls).
# With --dark the desktop's palette is GTK's Adwaita dark (through Qt's GTK platform theme), and
# the pictures are named NAME-dark.png.
set -u
SUFFIX=
if [ "${1:-}" = --dark ]; then
    shift
    SUFFIX=-dark
    export QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark
fi
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
QWERL=${1:-$ROOT/build/qwerl}
GEOMETRY_DUMP=${2:-$(dirname "$QWERL")/a11y/a11y_geometry_dump}
OUT=$ROOT/docs/screenshots
E2E_DIR=$ROOT/e2e

[ -x "$QWERL" ] || { echo "build the program first: $QWERL is missing" >&2; exit 1; }
[ -x "$GEOMETRY_DUMP" ] || { echo "build the tests first: $GEOMETRY_DUMP is missing" >&2; exit 1; }
missing=()
for tool in Xvfb:xvfb openbox:openbox xdotool:xdotool xclip:xclip xwininfo:x11-utils xprop:x11-utils pdftoppm:poppler-utils; do
    command -v "${tool%%:*}" >/dev/null || missing+=("${tool#*:}")
done
if [ ${#missing[@]} -gt 0 ]; then
    apt-get install -y --no-install-recommends "${missing[@]}" || exit 1
fi

E2E_TMP=$(mktemp -d /tmp/qwerl-shots.XXXXXX)
export E2E_TMP E2E_DIR QWERL
# shellcheck source=SCRIPTDIR/../e2e/lib.sh
source "$E2E_DIR/lib.sh"
XVFB_PID=
WM_PID=
# shellcheck disable=SC2317 # run by the EXIT trap
cleanup() {
    qwerl_stop_all
    [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    rm -rf "$E2E_TMP"
}
trap cleanup EXIT

# The pictures are cut from Xvfb's own framebuffer (-fbdir: the file Xvfb_screen0 is an xwd dump
# of the screen, kept up to date): `xwd -root` reads modal dialogs under openbox as black where the
# screen shows them painted. -nocursor keeps the pointer out of that framebuffer.
mkdir -p "$E2E_TMP/fb"
Xvfb -displayfd 3 -fbdir "$E2E_TMP/fb" -nocursor -screen 0 1280x1024x24 -nolisten tcp 3>"$E2E_TMP/display" >"$E2E_TMP/xvfb.log" 2>&1 &
XVFB_PID=$!
wait_for "Xvfb" 5 test -s "$E2E_TMP/display" || fail "Xvfb did not start: $(cat "$E2E_TMP/xvfb.log")"
DISPLAY=:$(head -n1 "$E2E_TMP/display")
export DISPLAY
openbox --sm-disable --config-file "$E2E_DIR/openbox-rc.xml" >"$E2E_TMP/openbox.log" 2>&1 &
WM_PID=$!
wait_for "openbox" 5 wm_running || fail "openbox did not start"

export QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME=$E2E_TMP/config XDG_RUNTIME_DIR=$E2E_TMP/runtime
export XDG_STATE_HOME=$E2E_TMP/state
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" "$XDG_STATE_HOME" "$OUT"
chmod 700 "$XDG_RUNTIME_DIR"
load_geometry "$GEOMETRY_DUMP"

# shot NAME WINDOW: the window with its frame.
shot() {
    sleep 0.5
    local x y w h
    read -r x y w h < <(frame_rect "$2")
    /usr/bin/python3 "$ROOT/scripts/xwd2png.py" "$OUT/$1$SUFFIX.png" "$x" "$y" "$w" "$h" <"$E2E_TMP/fb/Xvfb_screen0"
    echo "$OUT/$1$SUFFIX.png (${w}x${h} at $x,$y)"
}

qwerl_start
ABOUT=$(window_id "About") || fail "no about box"
shot about "$ABOUT"
shot launcher "$LAUNCHER"
click "$ABOUT" about Command1    # Ok - fine!

click "$LAUNCHER" qwerl1 Command4    # Tape
TAPE=$(window_id "Tape Calculator") || fail "no tape window"
activate "$TAPE"
type_text "1234.5+67="
type_text "12*3"
shot tape "$TAPE"
# Edit > Correct Entry... on the row "67. =": the tape totalled again, the corrected row in
# italics.
click "$TAPE" FormCalc GridTape
press_keys ctrl+End Up Up Up
press_keys ctrl+e
CORRECT=$(window_id "Correct Entry") || fail "no correction dialog"
wait_for "the correction dialog to be active" 5 is_active "$CORRECT"
shot correct "$CORRECT"
press_keys ctrl+a
type_text "76"
press_keys Return
window_gone "Correct Entry" || sleep 0.5
shot tape-corrected "$TAPE"
menu e o
OPTIONS=$(window_id "Rollsum Options") || fail "no options dialog"
shot options "$OPTIONS"
press_keys Escape
menu v t
shot tape-narrow "$TAPE"
menu v t
menu f a
SAVE=$(window_id "Save Tape As") || fail "no Save As dialog"
shot save-as "$SAVE"
press_keys Escape
window_gone "Save Tape As" || sleep 0.5
menu v f
if FONT=$(window_id "Select Font" 5); then
    shot tape-font "$FONT"
    press_keys Escape
fi
menu f x

activate "$LAUNCHER"
click "$LAUNCHER" qwerl1 Command2    # Rpn
RPN=$(window_id "RPN Calculator") || fail "no RPN window"
activate "$RPN"
type_text "1234.5"
shot rpn "$RPN"
# The menu bar's only item, "Exit", is its first one.
read -r rx ry _ _ < <(client_rect "$RPN")
pointer_to $((rx + 12)) $((ry + 8))
xdotool click 1
wait_for "the RPN window to close" 5 window_gone "RPN Calculator" || xdotool windowminimize "$RPN"

activate "$LAUNCHER"
click "$LAUNCHER" qwerl1 Command3    # Drag n Drop
CALC=$(window_id "Drag and Drop Calculator") || fail "no drag-and-drop calculator"
shot launcher-with-dragcalc "$LAUNCHER"
shot dragcalc "$CALC"
click "$CALC" Calculator Command1    # Trace
shot dragcalc-trace "$CALC"
activate "$CALC"
menu f Down
press_keys Return
if MODAL=$(window_id "About" 5); then
    shot about-from-dragcalc "$MODAL"
    press_keys Return
fi

# The first page File > Print Tape... prints: a second run with a home folder of its own, where
# the dialog's "Print to File (PDF)" writes Rollsum.pdf.
qwerl_stop_all
mkdir -p "$E2E_TMP/home"
HOME=$E2E_TMP/home qwerl_start
open_tape
type_text "1234.5+67=12*3="
press_keys F9
type_text "2.5+2.5+5="
press_keys ctrl+p
PRINT=$(window_id "Print") || fail "no print dialog"
activate "$PRINT"
press_keys Return
pdf_written() { pdfinfo "$E2E_TMP/home/Rollsum.pdf" >/dev/null 2>&1; }
wait_for "the printed PDF" 5 pdf_written || fail "the print dialog wrote no PDF"
pdftoppm -png -r 60 -f 1 -l 1 -singlefile "$E2E_TMP/home/Rollsum.pdf" "$OUT/print-page"
echo "$OUT/print-page.png (page 1 at 60 dpi)"
echo "screenshots in $OUT"
