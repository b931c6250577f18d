#!/usr/bin/env bash
# Builds the Debian package from this build tree, installs it with apt, starts the installed program
# under its own Xvfb until the launcher window "Qwerl Demo" is on the screen, ends it, purges the
# package and checks that none of its files stays behind. It changes the system, so it runs only
# as root on a CI machine (CI=true); anywhere else it reports itself skipped.
#   checkdeb.sh BUILD_DIR CPACK
set -uo pipefail
build=$1
cpack=$2

if [ "$(id -u)" -ne 0 ] || [ "${CI:-}" != true ]; then
    echo "SKIPPED: this test installs and purges the qwerl package; it runs only as root with CI=true"
    exit 77
fi

work=$(mktemp -d)
xvfb_pid=
app_pid=
installed=
# shellcheck disable=SC2317 # run by the EXIT trap
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    [ -n "$installed" ] && apt-get purge -y -qq qwerl >/dev/null 2>&1
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}
export DEBIAN_FRONTEND=noninteractive
apt=(apt-get -y -qq -o DPkg::Lock::Timeout=120)

# The same tree the other tests ran against, staged and packed by cpack into a private folder.
"$cpack" --config "$build/CPackConfig.cmake" -B "$work/deb" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; fail "cpack could not build the package"; }
debs=("$work"/deb/qwerl_*.deb)
{ [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ]; } || fail "cpack made no qwerl_*.deb: ${debs[*]}"
echo "Built ${debs[0]##*/}"

installed=yes
"${apt[@]}" --no-install-recommends install "${debs[0]}" >"$work/apt.log" 2>&1 ||
    { cat "$work/apt.log"; fail "apt-get install"; }
dpkg -L qwerl >"$work/files" || fail "dpkg knows no files of qwerl after installing it"
[ -x /usr/bin/qwerl ] || fail "/usr/bin/qwerl is not installed"

# An X server of our own, on the first display from 87 on that nobody holds.
display=
for n in $(seq 87 120); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -nolisten tcp -screen 0 1280x1024x24 >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -S "/tmp/.X11-unix/X$n" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    if [ -S "/tmp/.X11-unix/X$n" ] && kill -0 "$xvfb_pid" 2>/dev/null; then
        display=:$n
        break
    fi
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=
done
[ -n "$display" ] || { cat "$work/xvfb.log"; fail "no Xvfb display could be started"; }

mkdir -p "$work/home" "$work/config" "$work/runtime"
chmod 700 "$work/runtime"
env -u WAYLAND_DISPLAY DISPLAY="$display" QT_QPA_PLATFORM=xcb HOME="$work/home" \
    XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" \
    /usr/bin/qwerl >"$work/qwerl.log" 2>&1 &
app_pid=$!
if ! DISPLAY="$display" timeout 60 xdotool search --sync --onlyvisible --name '^Qwerl Demo$' >/dev/null; then
    cat "$work/qwerl.log"
    fail "the installed qwerl showed no \"Qwerl Demo\" window"
fi
kill -0 "$app_pid" 2>/dev/null || fail "qwerl ended by itself"
# SIGTERM closes the program's windows properly; a program that ignores it is killed after 10 s.
kill "$app_pid"
for _ in $(seq 100); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
done
kill -KILL "$app_pid" 2>/dev/null && echo "qwerl did not end on SIGTERM; killed it"
wait "$app_pid" 2>/dev/null
app_pid=

"${apt[@]}" purge qwerl >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get purge"; }
installed=
[ "$(dpkg-query -W -f='${Status}' qwerl 2>/dev/null)" = "install ok installed" ] && fail "qwerl is still installed"
left=()
while read -r path; do
    [ -e "$path" ] && [ ! -d "$path" ] && left+=("$path")
done <"$work/files"
[ -d /usr/share/doc/qwerl ] && left+=(/usr/share/doc/qwerl)
[ ${#left[@]} -eq 0 ] || fail "left behind after purge: ${left[*]}"
echo "Installed, started and purged cleanly"
exit 0
