# shellcheck shell=bash
# An X server's free display, and the program's windows under it without a window manager, found
# by their titles and clicked with xdotool. Sourced by the benchmark scripts.

# free_display FIRST LAST: the first display number in that range that no X server holds, as ":N".
free_display() {
    for n in $(seq "$1" "$2"); do
        if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then echo ":$n"; return 0; fi
    done
    return 1
}

window_of() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1 || true; }
wait_window() {
    local id=""
    for _ in $(seq 100); do
        id=$(window_of "$1")
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.05
    done
    return 1
}
# click WINDOW TWIPS_X TWIPS_Y: a left click at a place inside the window, raised first (there is
# no window manager to do it).
click() {
    xdotool windowraise "$1"
    xdotool mousemove --window "$1" $((($2 + 7) / 15)) $((($3 + 7) / 15)) click 1
}
