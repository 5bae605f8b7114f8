#!/usr/bin/env bash
# Pavona2's command line from outside: --help and --version without a display, and the calls it
# refuses with exit status 2 and a German message on standard error.
# $1: the program, $2: the project's version.
set -uo pipefail
bin=$1 version=$2
fail=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$tmp"

# run EXPECTED_STATUS STDOUT_PATTERN STDERR_PATTERN ARGS...: an empty pattern wants empty output.
run() {
    local status=$1 outPattern=$2 errPattern=$3
    shift 3
    env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM="${PLATFORM-}" "$bin" "$@" \
        >out.txt 2>err.txt </dev/null
    local got=$?
    local what="Pavona2 $*"
    [[ $got == "$status" ]] || { echo "FEHLER: $what: exit status $got, not $status" >&2; fail=1; }
    check out.txt "$outPattern" "$what, stdout"
    check err.txt "$errPattern" "$what, stderr"
}
check() {
    if [[ -z "$2" ]]; then
        [[ ! -s "$1" ]] || { echo "FEHLER: $3 is not empty:" >&2; cat "$1" >&2; fail=1; }
    elif ! grep -qF -- "$2" "$1"; then
        echo "FEHLER: $3 lacks \"$2\":" >&2
        cat "$1" >&2
        fail=1
    fi
}

# No display at all: both answer before Qt looks for one.
PLATFORM=
run 0 "Aufruf: Pavona2 [--settings-dir VERZEICHNIS]" "" --help
run 0 "--settings-dir xdg" "" -h
run 0 "Pavona2 $version" "" --version
run 2 "" "Pavona2: Die Option --settings-dir braucht ein Verzeichnis." --settings-dir
run 2 "" "Pavona2: Die Option --settings-dir braucht ein Verzeichnis." --settings-dir=
run 2 "" "Pavona2: Unbekannte Option „--settings-dri“." --settings-dri x
run 2 "" "Pavona2: Unerwartetes Argument „turnier.trf“: Pavona2 öffnet keine Dateien." \
    -style fusion turnier.trf

# Arguments that are neither ours nor Qt's; Qt's own pass.
PLATFORM=offscreen
run 2 "" "Pavona2: Unbekannte Option „--settings-dri“." --settings-dri x
run 2 "" "Pavona2: Unerwartetes Argument „turnier.trf“: Pavona2 öffnet keine Dateien." \
    -platform offscreen turnier.trf
[[ ! -e Pavona2.ini ]] || { echo "FEHLER: a refused call wrote Pavona2.ini" >&2; fail=1; }
exit $fail
