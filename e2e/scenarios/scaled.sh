# shellcheck shell=bash
# At a scale factor of 2 on the 1280 x 1024 screen every window the suite places stays inside the
# screen. The drag-and-drop calculator's place, half its width left of the centred launcher, lies
# off the screen's left edge: it stands at that edge instead, at the launcher's top. The tape and
# RPN calculators' places are on the screen, and they keep them. A pixel of the program is two of
# the screen's, and the window manager's frame edges are whole screen pixels: the places match
# within one screen pixel.
export QT_SCALE_FACTOR=2
qwerl_start_with --tape --rpn --dragcalc
ABOUT=$(window_id "About") || fail "no about box at start-up"
TAPE=$(window_id "Tape Calculator") || fail "--tape did not open \"Tape Calculator\""
RPN=$(window_id "RPN Calculator") || fail "--rpn did not open \"RPN Calculator\""
CALC=$(window_id "Drag and Drop Calculator") || fail "--dragcalc did not open \"Drag and Drop Calculator\""
for window in "$ABOUT" "$TAPE" "$RPN" "$CALC"; do
    wait_for "$(window_title "$window") to be managed" 5 has_frame "$window"
done

# frame_at WID X Y: the window's frame corner within a screen pixel of X, Y.
frame_at() {
    local x y
    read -r x y _ _ < <(frame_rect "$1")
    [ $((x - $2)) -le 1 ] && [ $(($2 - x)) -le 1 ] && [ $((y - $3)) -le 1 ] && [ $(($3 - y)) -le 1 ]
}
# expect_frame_at WID X Y WHERE
expect_frame_at() {
    wait_for "$(window_title "$1") $4" 5 frame_at "$1" "$2" "$3" ||
        fail "$(window_title "$1") not $4: frame at $(frame_rect "$1"), launcher at $(frame_rect "$LAUNCHER")"
    note "$(window_title "$1") $4: frame $(frame_rect "$1")"
}

read -r lx ly lw _ < <(frame_rect "$LAUNCHER")
read -r _ _ cw _ < <(frame_rect "$CALC")
note "launcher frame $(frame_rect "$LAUNCHER")"
[ $((lx - cw / 2)) -lt 0 ] ||
    fail "the launcher ($lx, width $lw) leaves room for the calculator ($cw wide) on its left: nothing to keep on the screen"
expect_frame_at "$CALC" 0 "$ly" "at the screen's left edge instead of x = $((lx - cw / 2))"
expect_frame_at "$TAPE" "$lx" 0 "at the top, on the launcher's left edge"
expect_frame_at "$RPN" "$lx" "$ly" "on the launcher's corner"

read -r sw sh < <(screen_size)
for window in "$LAUNCHER" "$ABOUT" "$TAPE" "$RPN" "$CALC"; do
    read -r x y w h < <(frame_rect "$window")
    if [ "$x" -lt 0 ] || [ "$y" -lt 0 ] || [ $((x + w)) -gt "$sw" ] || [ $((y + h)) -gt "$sh" ]; then
        fail "$(window_title "$window") at $x $y $w $h leaves the $sw x $sh screen"
    fi
done
note "every window inside the $sw x $sh screen"
