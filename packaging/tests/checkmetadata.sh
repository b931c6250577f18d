#!/usr/bin/env bash
# Checks the generated desktop entry, AppStream metainfo and manual page with the validators that
# desktop environments, software centres and man-db apply to them. Hints count as failures too.
#   checkmetadata.sh DESKTOP METAINFO MANPAGE
set -uo pipefail
desktop=$1
metainfo=$2
manpage=$3
status=0

fail() {
    printf 'FAIL: %s\n%s\n' "$1" "$2"
    status=1
}

# desktop-file-validate exits 0 on hints; a clean entry prints nothing.
if ! out=$(desktop-file-validate "$desktop" 2>&1) || [ -n "$out" ]; then
    fail "desktop-file-validate $desktop" "$out"
fi

# appstreamcli fails on errors and warnings; its infos are worth fixing as well.
if ! out=$(appstreamcli validate --no-net "$metainfo" 2>&1) || grep -q '^[EWI]:' <<<"$out"; then
    fail "appstreamcli validate $metainfo" "$out"
fi

if ! out=$(LC_ALL=C.UTF-8 groff -man -ww -z "$manpage" 2>&1) || [ -n "$out" ]; then
    fail "groff -man -ww $manpage" "$out"
fi
# lexgrog reads the NAME section the way mandb does for whatis and apropos.
if ! out=$(lexgrog "$manpage" 2>&1) || ! grep -q '"qwerl - ' <<<"$out"; then
    fail "lexgrog $manpage" "$out"
fi

for file in "$desktop" "$metainfo" "$manpage"; do
    if out=$(grep -n '@[A-Z_][A-Z_]*@' "$file"); then
        fail "$file keeps a placeholder the build did not fill in" "$out"
    fi
done
exit "$status"
