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

# The check itself: a page that would fetch something, and one that lost a member's row, fail.
sed 's|<main>|<main><img src="https://example.org/logo.png" alt="">|' "$work/M0101.html" >"$work/fremd.html"
if "$source/tools/check-club-page" "$work/fremd.html" "$work/M0101.txt" >/dev/null 2>&1; then
    echo "club-page.sh: a page with an outside picture passed the check" >&2
    exit 1
fi
sed 's|<td class="name">Fischer, Mia</td>|<td class="name">Fischer, Mira</td>|' "$work/M0101.html" >"$work/falsch.html"
if "$source/tools/check-club-page" "$work/falsch.html" "$work/M0101.txt" >/dev/null 2>&1; then
    echo "club-page.sh: a page that lost a member's row passed the check" >&2
    exit 1
fi
echo "club-page.sh: the check refuses an outside picture and a lost row"
