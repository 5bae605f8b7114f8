#!/usr/bin/env bash
# The desktop entry, the AppStream metadata, the manual pages and the icons, by their validators.
# $1: source directory, $2: build directory.
set -euo pipefail
src=$1 build=$2 id=de.pavona.Pavona
fail=0
problem() { echo "FEHLER: $*" >&2; fail=1; }

# Hints and warnings count as well: the entry is to be clean.
out=$(desktop-file-validate "$src/data/$id.desktop" 2>&1) || problem "desktop-file-validate"
[[ -z "$out" ]] || problem "desktop-file-validate: $out"
grep -qx "Exec=Pavona2 --settings-dir=xdg" "$src/data/$id.desktop" ||
    problem "the menu entry does not start with the user's configuration directory"
grep -qx "Icon=$id" "$src/data/$id.desktop" || problem "the menu entry names another icon"

# The tournament window's entry and icon.
turnier=de.pavona.Turnier
out=$(desktop-file-validate "$src/data/$turnier.desktop" 2>&1) || problem "desktop-file-validate $turnier"
[[ -z "$out" ]] || problem "desktop-file-validate $turnier: $out"
grep -qx "Exec=pavona-turnier %f" "$src/data/$turnier.desktop" ||
    problem "the tournament entry starts something else"
grep -qx "Icon=$turnier" "$src/data/$turnier.desktop" || problem "the tournament entry names another icon"
grep -qx "Name=Pavona Turnierauswertung" "$src/data/$turnier.desktop" ||
    problem "the tournament entry has another name"

karte=de.pavona.Karte
out=$(desktop-file-validate "$src/data/$karte.desktop" 2>&1) || problem "desktop-file-validate $karte"
[[ -z "$out" ]] || problem "desktop-file-validate $karte: $out"
grep -qx "Exec=pavona-karte %f" "$src/data/$karte.desktop" ||
    problem "the card entry starts something else"
grep -qx "Icon=$karte" "$src/data/$karte.desktop" || problem "the card entry names another icon"
grep -qx "Name=Pavona Spielerkarte" "$src/data/$karte.desktop" ||
    problem "the card entry has another name"

appstreamcli validate --no-net "$build/data/$id.metainfo.xml" || problem "appstreamcli validate"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" \
    "$build/data/$id.metainfo.xml" || problem "the metadata launches another desktop entry"

for page in "$src"/data/man/*.1; do
    out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
    [[ -z "$out" ]] || problem "$(basename "$page"): $out"
done

for icon in $id $turnier $karte; do
    rsvg-convert "$src/data/icons/$icon.svg" >/dev/null || problem "the SVG icon $icon does not render"
    for size in 16 22 24 32 48 64 128 256; do
        file "$src/data/icons/$size/$icon.png" | grep -q "PNG image data, $size x $size, 8-bit/color RGBA" ||
            problem "icon $icon $size: $(file -b "$src/data/icons/$size/$icon.png")"
    done
done
exit $fail
