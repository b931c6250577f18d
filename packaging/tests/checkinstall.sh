#!/usr/bin/env bash
# Installs the build tree into an empty prefix and checks that every file of the desktop
# integration is there and that the files point at each other: the desktop entry (and each of its
# actions) at the program, its options and the icon, the metainfo at the desktop entry, each PNG icon at the size its folder names.
#   checkinstall.sh BUILD_DIR APP_ID ICON_SIZE...
set -uo pipefail
build=$1
app_id=$2
shift 2
sizes=("$@")
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
status=0

fail() {
    echo "FAIL: $*"
    status=1
}

if ! cmake --install "$build" --prefix "$prefix" >"$prefix.log" 2>&1; then
    cat "$prefix.log"
    rm -f "$prefix.log"
    fail "cmake --install"
    exit 1
fi
rm -f "$prefix.log"

icons=share/icons/hicolor
desktop=share/applications/$app_id.desktop
metainfo=share/metainfo/$app_id.metainfo.xml
expected=(bin/qwerl "$desktop" "$metainfo" "$icons/scalable/apps/$app_id.svg"
          share/man/man1/qwerl.1.gz share/doc/qwerl/copyright share/doc/qwerl/changelog.gz
          share/lintian/overrides/qwerl)
for size in "${sizes[@]}"; do
    expected+=("$icons/${size}x${size}/apps/$app_id.png")
done
for file in "${expected[@]}"; do
    [ -f "$prefix/$file" ] || fail "not installed: $file"
done
[ "$status" -eq 0 ] || exit "$status"

[ -x "$prefix/bin/qwerl" ] || fail "bin/qwerl is not executable"

# The entry and each of its actions start the installed program with options it offers.
execs=$(sed -n 's/^Exec=//p' "$prefix/$desktop")
[ -n "$execs" ] || fail "the desktop entry has no Exec line"
help=$("$prefix/bin/qwerl" --help 2>&1)
while read -r program options; do
    [ -x "$prefix/bin/$program" ] || fail "the desktop entry starts '$program', which is not in bin/"
    for option in $options; do
        grep -q -- "^ *$option " <<<"$help" || fail "the desktop entry passes '$option', which qwerl --help does not list"
    done
done <<<"$execs"
icon=$(sed -n 's/^Icon=//p' "$prefix/$desktop")
{ [ -n "$icon" ] && [ -f "$prefix/$icons/scalable/apps/$icon.svg" ]; } || fail "the desktop entry names the icon '$icon', which is not installed"
launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$prefix/$metainfo")
{ [ -n "$launchable" ] && [ -f "$prefix/share/applications/$launchable" ]; } || fail "the metainfo launches '$launchable', which is not installed"

# A PNG's width and height are the big-endian words at bytes 16 and 20, after the signature.
for size in "${sizes[@]}"; do
    png=$prefix/$icons/${size}x${size}/apps/$app_id.png
    read -r signature < <(od -An -c -j1 -N3 "$png" | tr -d ' ')
    read -r width height < <(od -An -tu1 -j16 -N8 "$png" |
        awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }')
    { [ "$signature" = PNG ] && [ "$width" = "$size" ] && [ "$height" = "$size" ]; } ||
        fail "${size}x${size}/apps/$app_id.png is ${width}x${height} ($signature)"
done

for file in share/man/man1/qwerl.1.gz share/doc/qwerl/changelog.gz; do
    gzip -t "$prefix/$file" || fail "$file is not a valid gzip file"
done
zcat "$prefix/share/man/man1/qwerl.1.gz" | grep -q '^\.TH QWERL 1 ' || fail "qwerl.1.gz holds no manual page"
exit "$status"
