#!/usr/bin/env bash
# The README's example club as a web page, checked in headless Chromium against its text version
# (tools/check-club-page; exit 77, skipped, where Chromium is missing).
#   club-page.sh PAVONA-LISTE SOURCE-DIR
set -euo pipefail
liste=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
db=$work/listen.sqlite
"$liste" --db "$db" import "$source/docs/stadtmeisterschaft-2026-dwz.zip" \
    "$source/docs/stadtmeisterschaft-2026-dwz-juli.zip" >/dev/null
for club in M0101 M0102; do
    "$liste" --db "$db" verein "$club" --passive --format html -o "$work/$club.html"
    "$liste" --db "$db" verein "$club" --passive >"$work/$club.txt"
    "$source/tools/check-club-page" "$work/$club.html" "$work/$club.txt"
done
