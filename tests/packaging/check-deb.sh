#!/usr/bin/env bash
# The Debian package as make deb builds it: its control fields, its files unpacked with
# dpkg-deb -x, and lintian without errors (its warnings are shown).
# $1: build directory, $2: whether pavona-auswertung is built (1 or 0), $3: the version.
set -euo pipefail
build=$1 withCli=$2 version=$3
source "$(dirname "$0")/expected-files.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0
problem() { echo "FEHLER: $*" >&2; fail=1; }

# Into the temporary folder, so that a make deb running meanwhile is not disturbed.
cpack --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1 ||
    { cat "$tmp/cpack.log"; exit 1; }
debs=("$tmp"/out/pavona_"$version"_*.deb)
[[ -f "${debs[0]}" ]] || { cat "$tmp/cpack.log"; echo "FEHLER: no pavona_${version}_*.deb" >&2; exit 1; }
deb=${debs[0]}

field() { dpkg-deb -f "$deb" "$1"; }
[[ "$(field Package)" == pavona ]] || problem "Package: $(field Package)"
[[ "$(field Version)" == "$version" ]] || problem "Version: $(field Version)"
[[ "$(field Architecture)" == "$(dpkg --print-architecture)" ]] ||
    problem "Architecture: $(field Architecture)"
depends=$(field Depends)
for package in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 fonts-liberation2 qt6-translations-l10n; do
    [[ ", $depends," == *", $package"[\ ,]* ]] || problem "Depends lacks $package: $depends"
done

dpkg-deb -x "$deb" "$tmp/root"
if ! diff -u <(expected_files "$withCli" | sed 's|^|usr/|') <(files_below "$tmp/root"); then
    problem "the package's files differ from the expected ones (- expected, + packaged)"
fi
for program in "$tmp"/root/usr/bin/*; do
    file -b "$program" | grep -q ", stripped" || problem "$(basename "$program") is not stripped"
done

# Errors fail; warnings and information are listed for the reader.
if ! lintian --fail-on error "$deb" >"$tmp/lintian.txt" 2>&1; then
    problem "lintian reports errors"
fi
cat "$tmp/lintian.txt"
exit $fail
