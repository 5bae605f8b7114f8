#!/usr/bin/env bash
# cmake --install into a fresh prefix puts exactly the expected files there.
# $1: build directory, $2: whether pavona-auswertung is built (1 or 0).
set -euo pipefail
build=$1 withCli=$2
source "$(dirname "$0")/expected-files.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

cmake --install "$build" --prefix "$tmp/prefix" >"$tmp/install.log" || { cat "$tmp/install.log"; exit 1; }
if ! diff -u <(expected_files "$withCli") <(files_below "$tmp/prefix"); then
    echo "FEHLER: the installed files differ from the expected ones (- expected, + installed)" >&2
    exit 1
fi
[[ -x "$tmp/prefix/bin/Pavona2" ]] || { echo "FEHLER: bin/Pavona2 is not executable" >&2; exit 1; }
