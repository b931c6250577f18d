# shellcheck shell=bash
# Start-up: the about box at 200, 200 twips, the launcher centred, active and in front of it;
# "Ok - fine!" closes only the about box; "Done" ends the program and writes no settings.
qwerl_start
ABOUT=$(window_id "About") || fail "the about box did not appear"
wait_for "the about box to be managed" 5 has_frame "$ABOUT"

read -r ax ay _ _ < <(frame_rect "$ABOUT")
expect_near "about box Left (px)" "$ax" "$(twips_to_px 200)" 1
expect_near "about box Top (px)" "$ay" "$(twips_to_px 200)" 1

wait_for "the launcher to be active" 5 is_active "$LAUNCHER" || fail "the launcher is not the active window"
note "the launcher is the active window"

# The frame centred on the screen (to the pixel: half a pixel may round either way).
read -r sw sh < <(screen_size)
centred() {
    local lx ly lw lh dx dy
    read -r lx ly lw lh < <(frame_rect "$LAUNCHER")
    dx=$((2 * lx - (sw - lw)))
    dy=$((2 * ly - (sh - lh)))
    [ ${dx#-} -le 1 ] && [ ${dy#-} -le 1 ]
}
wait_for "the launcher's frame to be centred" 5 centred ||
    fail "launcher frame $(frame_rect "$LAUNCHER") on a ${sw}x${sh} screen is not centred"
note "launcher frame $(frame_rect "$LAUNCHER") centred on ${sw}x${sh}"

# In front of the about box.
order=$(stacking_order | grep -n -x -e "$LAUNCHER" -e "$ABOUT" | cut -d: -f2 | tr '\n' ' ')
expect_eq "stacking, bottom first" "$order" "$ABOUT $LAUNCHER "

# "Ok - fine!" closes the about box and nothing else.
click "$ABOUT" about Command1    # Ok - fine!
wait_for "the about box to close" 5 window_gone "About" || fail "\"Ok - fine!\" did not close the about box"
window_shown "Qwerl Demo" || fail "the launcher went away with the about box"
note "\"Ok - fine!\" closed the about box; the launcher stays"

# "Done" ends the program at once.
click "$LAUNCHER" qwerl1 Command1    # Done
qwerl_wait_exit 5 || fail "\"Done\" did not end the program"
expect_eq "exit status after Done" "$QWERL_STATUS" 0
[ ! -e "$SETTINGS" ] || fail "a settings file was written: $(cat "$SETTINGS")"
note "no settings file written"
