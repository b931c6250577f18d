# shellcheck shell=bash
# Helpers for the real-window scenarios, sourced by run-e2e.sh. Everything here acts as a person
# would (keys, clicks, right-button drags) or reads what anyone outside the program can see.
#
# The places of the controls come from a11y_geometry_dump (load_geometry): pixels inside a window's
# client area, added to the client area's corner on the screen. Window positions the program keeps
# are twips, 15 to a pixel. A window's Left/Top is the corner of its outer frame.

QWERL_PIDS=()
QWERL_PID=
export QWERL_STATUS=
E2E_EXIT_STEPS=()

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

note() {
    echo "  - $*"
}

# expect_eq WHAT ACTUAL EXPECTED
expect_eq() {
    if [ "$2" != "$3" ]; then
        fail "$1: expected [$3], got [$2]"
    fi
    note "$1: [$2]"
}

# expect_near WHAT ACTUAL EXPECTED TOLERANCE (integers)
expect_near() {
    local d=$(($2 - $3))
    [ $d -lt 0 ] && d=$((-d))
    if [ $d -gt "$4" ]; then
        fail "$1: expected $3 (within $4), got $2"
    fi
    note "$1: $2 (expected $3, within $4)"
}

# wait_for WHAT SECONDS COMMAND...: polls COMMAND until it succeeds; 1 when time runs out.
wait_for() {
    local what=$1 seconds=$2
    shift 2
    local deadline=$((SECONDS + seconds))
    while ! "$@" 2>/dev/null; do
        if [ $SECONDS -ge $deadline ]; then
            echo "  ! gave up waiting for $what" >&2
            return 1
        fi
        sleep 0.1
    done
    return 0
}

# at_exit FUNCTION: runs when the scenario ends, passed or failed, while the program still runs.
at_exit() {
    E2E_EXIT_STEPS+=("$1")
}

# ---- what a run needs before it starts a display ------------------------------------------------

# require_built WHAT FILE: the run fails unless the build has made FILE.
require_built() {
    [ -x "$2" ] || fail "the $1 $2 is not built"
}

# require_scenario FILE: the run fails unless there is such a scenario.
require_scenario() {
    [ -f "$1" ] || fail "no scenario $1"
}

# require_tools TOOL...: the run fails unless each tool is installed.
require_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || fail "$tool is missing (scripts/deps-test.txt lists it)"
    done
}

wm_running() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

twips_to_px() {
    echo $((($1 + 7) / 15))
}

# ---- the program ---------------------------------------------------------------------------

# qwerl_start: starts the program and waits for the launcher.
qwerl_start() {
    "$QWERL" >"$E2E_TMP/qwerl.log" 2>&1 &
    QWERL_PID=$!
    QWERL_PIDS+=("$QWERL_PID")
    LAUNCHER=$(window_id "Qwerl Demo") || fail "the launcher \"Qwerl Demo\" did not appear"
    wait_for "the launcher to be managed" 5 has_frame "$LAUNCHER" || true
}

# qwerl_start_with ARGUMENT...: as qwerl_start, with these command-line arguments.
qwerl_start_with() {
    "$QWERL" "$@" >"$E2E_TMP/qwerl.log" 2>&1 &
    QWERL_PID=$!
    QWERL_PIDS+=("$QWERL_PID")
    LAUNCHER=$(window_id "Qwerl Demo") || fail "the launcher \"Qwerl Demo\" did not appear"
    wait_for "the launcher to be managed" 5 has_frame "$LAUNCHER" || true
}

qwerl_running() {
    kill -0 "$QWERL_PID" 2>/dev/null
}

# qwerl_wait_exit SECONDS: the program ends by itself; its exit status is left in QWERL_STATUS.
qwerl_wait_exit() {
    wait_for "the program to end" "$1" program_ended || return 1
    wait "$QWERL_PID" 2>/dev/null
    QWERL_STATUS=$?
    return 0
}

program_ended() {
    ! kill -0 "$QWERL_PID" 2>/dev/null
}

# expect_done_ends_program: "Done" on the launcher ends the process within half a second of the
# click, with a session bus or without one: the windows go at once, and nothing the program waits
# for at its end may keep it longer.
expect_done_ends_program() {
    activate "$LAUNCHER"
    local point px py start
    point=$(control_point "$LAUNCHER" qwerl1 Command1) || exit 1
    read -r px py <<<"$point"
    pointer_to "$px" "$py"
    start=${EPOCHREALTIME/./}
    xdotool click 1
    while ! program_ended && [ $((${EPOCHREALTIME/./} - start)) -lt 5000000 ]; do
        sleep 0.01
    done
    local took=$(((${EPOCHREALTIME/./} - start) / 1000))
    program_ended || fail "\"Done\" did not end the program within 5 s"
    wait "$QWERL_PID" 2>/dev/null
    QWERL_STATUS=$?
    [ "$took" -le 500 ] || fail "\"Done\" ended the program only after $took ms"
    expect_eq "exit status after \"Done\"" "$QWERL_STATUS" 0
    note "\"Done\" ended the program after $took ms (session bus: ${DBUS_SESSION_BUS_ADDRESS:-none})"
}

qwerl_stop_all() {
    local pid
    for pid in "${QWERL_PIDS[@]}"; do
        kill "$pid" 2>/dev/null
    done
}

# ---- windows ---------------------------------------------------------------------------------

# find_window TITLE: the id of the visible window with exactly this title, if there is one.
find_window() {
    local pattern
    # shellcheck disable=SC2016 # the sed expression escapes a literal "$"
    pattern="^$(printf '%s' "$1" | sed 's/[][\.*^$()+?{}|]/\\&/g')\$"
    xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n1
}

window_shown() {
    [ -n "$(find_window "$1")" ]
}

# window_id TITLE [SECONDS]: waits for the window and prints its id.
window_id() {
    wait_for "window \"$1\"" "${2:-10}" window_shown "$1" || return 1
    find_window "$1"
}

window_gone() {
    [ -z "$(find_window "$1")" ]
}

window_title() {
    xdotool getwindowname "$1" 2>/dev/null
}

has_frame() {
    xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='
}

# frame_extents WID: "left right top bottom" of the window manager's frame (0 0 0 0 without one).
frame_extents() {
    local e
    e=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ',')
    [ -n "$e" ] && echo "$e" || echo "0 0 0 0"
}

# client_rect WID: "x y width height" of the client area on the screen.
client_rect() {
    xwininfo -id "$1" 2>/dev/null | awk '
        /Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
        /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF}
        END {print x, y, w, h}'
}

# frame_rect WID: "left top width height" of the outer frame, the window's Left/Top.
frame_rect() {
    local x y w h l r t b
    read -r x y w h < <(client_rect "$1")
    read -r l r t b < <(frame_extents "$1")
    echo $((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))
}

screen_size() {
    xdotool getdisplaygeometry
}

active_window() {
    xdotool getactivewindow 2>/dev/null
}

is_active() {
    [ "$(active_window)" = "$1" ]
}

# activate WID: brings the window to the front with the keyboard focus.
activate() {
    xdotool windowactivate --sync "$1" >/dev/null 2>&1
    wait_for "window $1 to be active" 5 is_active "$1" || fail "window $(window_title "$1") cannot be activated"
}

# Stacking order, bottom first, of the managed windows.
stacking_order() {
    xprop -root _NET_CLIENT_LIST_STACKING | sed -n 's/.*# *//p' | tr -d ',' | tr ' ' '\n' |
        while read -r w; do [ -n "$w" ] && printf '%d\n' "$w"; done
}

# ---- control places ------------------------------------------------------------------------------

# load_geometry DUMP_PROGRAM: the geometry of every window of the suite and of its controls, as
# a11y_geometry_dump prints it (made offscreen, read by the functions below).
GEOMETRY=
load_geometry() {
    GEOMETRY=$E2E_TMP/geometry.tsv
    QT_QPA_PLATFORM=offscreen "$1" >"$GEOMETRY" \
        2>"$E2E_TMP/geometry.log" || fail "$1 failed: $(cat "$E2E_TMP/geometry.log")"
}

# dump_window WINDOW: "width height" of the window's client area (WINDOW: the dump's name,
# qwerl1, about, FormCalc, FormOptions, Calcrpn or Calculator).
dump_window() {
    awk -F'\t' -v window="$1" '$1 == "window" && $2 == window {print $3, $4; found = 1; exit}
        END {exit found ? 0 : 1}' "$GEOMETRY"
}

# dump_control WINDOW CONTROL: "x y width height" of the control inside the client area. CONTROL
# is its path in the dump or the end of that path ("Command1", "ButtonPanel/TCButton_14").
dump_control() {
    awk -F'\t' -v window="$1" -v control="$2" '
        $1 == "window" {current = $2; next}
        $1 == "control" && current == window {
            tail = substr($2, length($2) - length(control))
            if ($2 == control || tail == "/" control) {print $3, $4, $5, $6; found = 1; exit}
        }
        END {exit found ? 0 : 1}' "$GEOMETRY"
}

# client_place WID WINDOW CONTROL: "x y width height" of the control inside the real window's client
# area. A menu bar of another height than offscreen moves what is below it; the controls keep their
# distance to the window's bottom edge.
client_place() {
    local place size x y w h dumped_h client_h
    place=$(dump_control "$2" "$3") || { echo "no control $3 in the geometry of $2" >&2; return 1; }
    size=$(dump_window "$2") || { echo "no window $2 in the geometry" >&2; return 1; }
    read -r x y w h <<<"$place"
    read -r _ dumped_h <<<"$size"
    read -r _ _ _ client_h < <(client_rect "$1")
    [ "$y" -gt 0 ] && y=$((y + client_h - dumped_h))
    echo "$x" "$y" "$w" "$h"
}

# controls_extent WINDOW CONTROL...: "right bottom" of the controls together, in the client area.
controls_extent() {
    local window=$1 control place x y w h right=0 bottom=0
    shift
    for control in "$@"; do
        place=$(dump_control "$window" "$control") || fail "no control $control in the geometry of $window"
        read -r x y w h <<<"$place"
        [ $((x + w)) -gt $right ] && right=$((x + w))
        [ $((y + h)) -gt $bottom ] && bottom=$((y + h))
    done
    echo "$right" "$bottom"
}

# control_point WID WINDOW CONTROL: the screen point at the centre of the control.
control_point() {
    local place x y cx cy w h
    place=$(client_place "$@") || fail "cannot place $3 in $2"
    read -r x y w h <<<"$place"
    read -r cx cy _ _ < <(client_rect "$1")
    echo $((cx + x + w / 2)) $((cy + y + h / 2))
}

# ---- mouse and keyboard --------------------------------------------------------------------------

# pointer_to X Y: moves the pointer there. (xdotool's --sync waits for a motion that never comes
# when the pointer is already in place.)
pointer_to() {
    local x y
    read -r x y < <(xdotool getmouselocation | sed 's/^x:\([0-9]*\) y:\([0-9]*\).*/\1 \2/')
    if [ "$x" != "$1" ] || [ "$y" != "$2" ]; then
        xdotool mousemove --sync "$1" "$2"
    fi
}

# click WID WINDOW CONTROL: a left click at the centre of that control.
click() {
    local point px py
    point=$(control_point "$@") || exit 1
    read -r px py <<<"$point"
    pointer_to "$px" "$py"
    xdotool click 1
}

# press_keys KEY...: keys by X keysym name ("ctrl+r", "Return", "KP_Add").
press_keys() {
    xdotool key --clearmodifiers --delay 40 "$@"
}

# type_text TEXT: characters as typed on the keyboard.
type_text() {
    xdotool type --clearmodifiers --delay 40 "$1"
}

# right_drag FROMX FROMY TOX TOY: presses the right button, moves in small steps, releases.
right_drag() {
    local x0=$1 y0=$2 x1=$3 y1=$4 i steps=12
    pointer_to "$x0" "$y0"
    sleep 0.1
    xdotool mousedown 3
    sleep 0.15
    for i in $(seq 1 $steps); do
        xdotool mousemove --sync $((x0 + (x1 - x0) * i / steps)) $((y0 + (y1 - y0) * i / steps))
        sleep 0.05
    done
    sleep 0.2
    xdotool mouseup 3
    sleep 0.3
}

# ---- clipboard and files --------------------------------------------------------------------------

clipboard() {
    xclip -o -selection clipboard 2>/dev/null
}

# set_clipboard TEXT: xclip serves the text until another program takes the clipboard.
set_clipboard() {
    printf '%s' "$1" | xclip -i -selection clipboard
}

clipboard_is() {
    [ "$(clipboard)" = "$1" ]
}

# The clipboard's exact bytes, with tabs, CR and LF made visible.
clipboard_visible() {
    xclip -o -selection clipboard 2>/dev/null | visible
}

visible() {
    sed -e 's/\t/<TAB>/g' -e 's/\r/<CR>/g' | awk '{printf "%s<LF>", $0}'
}

# settings_value SECTION KEY: a value of the settings file, sections and keys in any case.
settings_value() {
    [ -f "$SETTINGS" ] || return 1
    awk -v section="$1" -v key="$2" '
        BEGIN {IGNORECASE = 1; section = tolower(section); key = tolower(key)}
        /^\[/ {s = tolower($0); gsub(/^\[|\][ \t\r]*$/, "", s); next}
        s == section {
            i = index($0, "=")
            if (i > 0) {
                k = substr($0, 1, i - 1); gsub(/^[ \t]+|[ \t]+$/, "", k)
                if (tolower(k) == key) { v = substr($0, i + 1); sub(/\r$/, "", v); print v; found = 1; exit }
            }
        }
        END {exit found ? 0 : 1}' "$SETTINGS"
}

settings_is() {
    [ "$(settings_value "$1" "$2")" = "$3" ]
}

# ---- pixels ---------------------------------------------------------------------------------------

# region_digest WID WINDOW CONTROL: a digest of the pixels of a control. Equal digests mean the
# control shows the same picture.
region_digest() {
    local place x y w h
    place=$(client_place "$@") || return 1
    read -r x y w h <<<"$place"
    xwd -silent -id "$1" | /usr/bin/python3 "$E2E_DIR/xwdregion.py" "$x" "$y" "$w" "$h"
}

# settled_readout WID OTHER: the digest of the RPN window's readout once it has stopped changing
# and differs from OTHER.
settled_readout() {
    local deadline=$((SECONDS + 5)) last now
    last=$(region_digest "$1" Calcrpn Readout)
    while [ $SECONDS -lt $deadline ]; do
        sleep 0.2
        now=$(region_digest "$1" Calcrpn Readout)
        if [ "$now" = "$last" ] && [ "$now" != "$2" ]; then
            echo "$now"
            return 0
        fi
        last=$now
    done
    return 1
}

# text_contrast WID WINDOW CONTROL [DX DY WIDTH HEIGHT]: "RATIO RRGGBB", the contrast of the
# control's text against its background and that background, read from the window's pixels
# (xwdcontrast.py); with DX.., only that part of the control (to leave out frames and bevels).
text_contrast() {
    local place x y w h
    place=$(client_place "$1" "$2" "$3") || return 1
    read -r x y w h <<<"$place"
    if [ $# -eq 7 ]; then
        x=$((x + $4)) y=$((y + $5)) w=$6 h=$7
    fi
    xwd -silent -id "$1" | /usr/bin/python3 "$E2E_DIR/xwdcontrast.py" "$x" "$y" "$w" "$h"
}

# expect_readable WHAT WID WINDOW CONTROL [DX DY WIDTH HEIGHT]: the text reaches 4.5 : 1.
expect_readable() {
    local what=$1 ratio background
    shift
    read -r ratio background < <(text_contrast "$@") || fail "cannot read the pixels of $what"
    awk -v r="$ratio" 'BEGIN {exit !(r >= 4.5)}' ||
        fail "$what: contrast $ratio : 1 on #$background, below 4.5 : 1"
    note "$what: $ratio : 1 on #$background"
}

settings_has() {
    settings_value "$1" "$2" >/dev/null
}

# ---- menus ----------------------------------------------------------------------------------------

program_window_count() {
    xdotool search --onlyvisible --pid "$QWERL_PID" 2>/dev/null | wc -l
}

more_program_windows_than() {
    [ "$(program_window_count)" -gt "$1" ]
}

# menu LETTER KEY: opens a menu of the active window by its underlined letter, waits until the
# menu is shown, then chooses the item by KEY.
menu() {
    local before
    before=$(program_window_count)
    press_keys "alt+$1"
    wait_for "the menu to open" 5 more_program_windows_than "$before" || fail "Alt+$1 opened no menu"
    press_keys "$2"
}

# ---- the tape calculator -------------------------------------------------------------------------

# open_tape: "Tape" clicked on the launcher; sets TAPE to the tape window, framed and active.
open_tape() {
    activate "$LAUNCHER"
    click "$LAUNCHER" qwerl1 Command4    # Tape
    TAPE=$(window_id "Tape Calculator") || fail "\"Tape\" did not open the tape window"
    wait_for "the tape window to be managed" 5 has_frame "$TAPE"
    activate "$TAPE"
}

# open_options: Edit > Paste Options... in the tape window; sets OPTIONS to the framed dialog.
open_options() {
    activate "$TAPE"
    menu e o
    OPTIONS=$(window_id "Rollsum Options") || fail "Edit > Paste Options... did not open \"Rollsum Options\""
    wait_for "the options dialog to be managed" 5 has_frame "$OPTIONS"
}

# close_options: Esc closes the options dialog.
close_options() {
    press_keys Escape
    wait_for "the options dialog to close" 5 window_gone "Rollsum Options" || fail "Esc left the options dialog open"
}

# open_rpn: "Rpn" clicked on the launcher; sets RPN to the RPN window, framed.
open_rpn() {
    activate "$LAUNCHER"
    click "$LAUNCHER" qwerl1 Command2    # Rpn
    RPN=$(window_id "RPN Calculator") || fail "\"Rpn\" did not open \"RPN Calculator\""
    wait_for "the RPN window to be managed" 5 has_frame "$RPN"
}

# ---- title bars, stacking and window states ----------------------------------------------------

# allowed_actions WID: what the window manager lets the user do with the window, one a line
# (MOVE, MINIMIZE, MAXIMIZE_HORZ, CLOSE, ...).
allowed_actions() {
    xprop -id "$1" _NET_WM_ALLOWED_ACTIONS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ' ' | tr ',' '\n' |
        sed -n 's/^_NET_WM_ACTION_//p'
}

# size_hint WID minimum|maximum: "width height" the window asks the window manager to keep to.
size_hint() {
    xprop -id "$1" WM_NORMAL_HINTS 2>/dev/null | sed -n "s/.*program specified $2 size: \([0-9]*\) by \([0-9]*\).*/\1 \2/p"
}

is_fixed_size() {
    local minimum
    minimum=$(size_hint "$1" minimum)
    [ -n "$minimum" ] && [ "$minimum" = "$(size_hint "$1" maximum)" ]
}

has_allowed_actions() {
    [ -n "$(allowed_actions "$1")" ]
}

# check_title_bar WHAT WID [minimise|no-minimise]: the window has a fixed size and cannot be
# maximised; with a third argument, it can or cannot be minimised.
check_title_bar() {
    local what=$1 wid=$2 actions
    wait_for "the window manager's actions for $what" 5 has_allowed_actions "$wid" ||
        fail "$what has no _NET_WM_ALLOWED_ACTIONS"
    actions=$(allowed_actions "$wid")
    is_fixed_size "$wid" || fail "$what has no fixed size: $(xprop -id "$wid" WM_NORMAL_HINTS)"
    if grep -q '^MAXIMIZE' <<<"$actions"; then
        fail "$what, of a fixed size, can be maximised: $(tr '\n' ' ' <<<"$actions")"
    fi
    case "${3:-}" in
        minimise) grep -qx MINIMIZE <<<"$actions" || fail "$what cannot be minimised: $(tr '\n' ' ' <<<"$actions")" ;;
        no-minimise) grep -qx MINIMIZE <<<"$actions" && fail "$what can be minimised: $(tr '\n' ' ' <<<"$actions")" ;;
    esac
    check_motif_decorations "$what" "$wid"
    note "$what ($(size_hint "$wid" minimum | tr ' ' x), fixed): $(tr '\n' ' ' <<<"$actions")"
}

# motif_hints WID: "flags functions decorations" of the window's _MOTIF_WM_HINTS (hexadecimal).
motif_hints() {
    xprop -id "$1" _MOTIF_WM_HINTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ',' | awk '{print $1, $2, $3}'
}

# motif_mismatch WID: why the window's Motif decorations do not match its functions, or nothing when
# they do. A window manager that reads only the decorations (weston's does) draws the boxes they
# name: the decorations are given, with a title, a minimise box exactly where the window can be
# minimised, and no maximise box on a window of fixed size.
motif_mismatch() {
    local flags functions decorations
    read -r flags functions decorations < <(motif_hints "$1")
    if [ -z "$decorations" ]; then
        echo "no _MOTIF_WM_HINTS"
    elif ! ((flags & 0x2)); then
        echo "Motif functions but no decorations"
    elif ((decorations & 0x1)); then
        echo "every decoration asked for"
    elif ! ((decorations & 0x8)); then
        echo "no title"
    elif ((decorations & 0x40 || functions & 0x10)); then
        echo "a maximise box"
    elif [ $((decorations & 0x20)) -ne 0 ] && [ $((functions & 0x8)) -eq 0 ]; then
        echo "a minimise box, but it cannot be minimised"
    elif [ $((decorations & 0x20)) -eq 0 ] && [ $((functions & 0x8)) -ne 0 ] && ((flags & 0x1)); then
        echo "no minimise box, but it can be minimised"
    fi
}

motif_decorations_match() {
    [ -z "$(motif_mismatch "$1")" ]
}

# check_motif_decorations WHAT WID: the decorations match the functions (motif_mismatch).
check_motif_decorations() {
    wait_for "the Motif decorations of $1" 2 motif_decorations_match "$2" ||
        fail "$1 has $(motif_mismatch "$2"): _MOTIF_WM_HINTS $(motif_hints "$2")"
    note "$1: _MOTIF_WM_HINTS $(motif_hints "$2")"
}

# icon_digest WID: a digest of the icon the window gives the window manager (_NET_WM_ICON), or
# nothing when it gives none. Equal digests mean the same pictures.
icon_digest() {
    local icon
    icon=$(xprop -id "$1" 32c _NET_WM_ICON 2>/dev/null)
    grep -q '=' <<<"$icon" && sha1sum <<<"$icon" | cut -d' ' -f1
}

# expect_suite_icon WHAT WID: the window shows the same icon as the launcher.
expect_suite_icon() {
    local icon
    icon=$(icon_digest "$2")
    [ -n "$icon" ] || fail "$1 gives the window manager no icon"
    [ "$icon" = "$(icon_digest "$LAUNCHER")" ] || fail "$1 shows another icon than the launcher"
    note "$1 shows the suite's icon"
}

# wm_state WID: Normal, Iconic or Withdrawn, as the window manager keeps it in WM_STATE.
wm_state() {
    xprop -id "$1" WM_STATE 2>/dev/null | sed -n 's/.*window state: *//p'
}

# is_normal_state WID: shown, not minimised, and mapped on the screen.
is_normal_state() {
    [ "$(wm_state "$1")" = Normal ] && xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'
}

# other_active_window WID: the active window, once it is another than WID.
other_active_window() {
    local active
    active=$(active_window)
    [ -n "$active" ] && [ "$active" != "$1" ] && echo "$active"
}

# dialog_over WID WHAT: waits for the window that opened over WID and took the keyboard (a modal
# dialog does), framed; prints its id.
dialog_over() {
    wait_for "$2 to open and take the keyboard" 5 other_active_window "$1" >/dev/null || fail "$2 did not open"
    local dialog
    dialog=$(other_active_window "$1")
    wait_for "$2 to be managed" 5 has_frame "$dialog" || true
    echo "$dialog"
}

# stacked_above UPPER LOWER: UPPER comes after LOWER in the stacking order (bottom first).
stacked_above() {
    local order upper lower
    order=$(stacking_order)
    upper=$(grep -n -x "$1" <<<"$order" | cut -d: -f1)
    lower=$(grep -n -x "$2" <<<"$order" | cut -d: -f1)
    [ -n "$upper" ] && [ -n "$lower" ] && [ "$upper" -gt "$lower" ]
}

# screenshot NAME: with QWERL_E2E_SHOTS naming a folder, the whole screen goes there as NAME.png.
# A rootless X server (QWERL_E2E_ROOTLESS set) has no picture of its root window: each visible
# window of the program goes there on its own, as NAME-TITLE.png.
screenshot() {
    [ -n "${QWERL_E2E_SHOTS:-}" ] || return 0
    mkdir -p "$QWERL_E2E_SHOTS"
    local to_png=("/usr/bin/python3" "$E2E_DIR/../scripts/xwd2png.py")
    if [ -z "${QWERL_E2E_ROOTLESS:-}" ]; then
        xwd -silent -root | "${to_png[@]}" "$QWERL_E2E_SHOTS/$1.png"
        return
    fi
    local wid title
    for wid in $(xdotool search --onlyvisible --pid "$QWERL_PID" 2>/dev/null); do
        title=$(window_title "$wid" | tr -c 'A-Za-z0-9\n' '-')
        # A window that the others cover whole has no picture to give.
        if xwd -silent -id "$wid" >"$E2E_TMP/window.xwd" 2>/dev/null; then
            "${to_png[@]}" "$QWERL_E2E_SHOTS/$1-${title:-$wid}.png" <"$E2E_TMP/window.xwd"
        else
            note "no picture of window $wid ($(window_title "$wid")) for $1"
        fi
    done
}

# ---- the keyboard's lock state ---------------------------------------------------------------------

# num_lock_state: "on" or "off", the keyboard's Num Lock as the X server keeps it, read as any
# client can, through the X library's keyboard extension.
num_lock_state() {
    /usr/bin/python3 - <<'PYTHON'
import ctypes
import sys

x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XkbGetNamedIndicator.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_void_p] * 4
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
display = x11.XOpenDisplay(None)
if not display:
    sys.exit("cannot open the display")
on = ctypes.c_int(0)
found = x11.XkbGetNamedIndicator(display, x11.XInternAtom(display, b"Num Lock", 0), None,
                                 ctypes.byref(on), None, None)
x11.XCloseDisplay(display)
if not found:
    sys.exit("the keyboard has no Num Lock indicator")
print("on" if on.value else "off")
PYTHON
}

num_lock_is() {
    [ "$(num_lock_state)" = "$1" ]
}

# num_lock_for_scenario on|off: switches Num Lock so for the scenario; it is put back as it was
# found when the scenario ends.
NUM_LOCK_FOUND=
num_lock_for_scenario() {
    NUM_LOCK_FOUND=$(num_lock_state) || fail "the keyboard's Num Lock cannot be read"
    at_exit restore_num_lock
    if [ "$NUM_LOCK_FOUND" != "$1" ]; then
        xdotool key Num_Lock
        wait_for "Num Lock to go $1" 2 num_lock_is "$1" || fail "Num_Lock did not switch Num Lock $1"
    fi
}

restore_num_lock() {
    num_lock_is "$NUM_LOCK_FOUND" || xdotool key Num_Lock
}

# Whether the tape window WID stands where "Tape" places it: its frame at the top of the screen,
# on the launcher's left edge.
tape_at_top_left_of_launcher() {
    local tx ty lx
    read -r tx ty _ _ < <(frame_rect "$1")
    read -r lx _ _ _ < <(frame_rect "$LAUNCHER")
    [ "$ty" -eq 0 ] && [ "$tx" -eq "$lx" ]
}

# Waits up to 5 s for the window manager to put the tape window WID there.
expect_tape_placed() {
    wait_for "the tape window at the top, on the launcher's left edge" 5 \
        tape_at_top_left_of_launcher "$1" ||
        fail "tape window frame at $(frame_rect "$1"), launcher frame at $(frame_rect "$LAUNCHER")"
    note "tape window frame $(frame_rect "$1"), launcher frame $(frame_rect "$LAUNCHER")"
}
