#!/usr/bin/env bash
# The command line of tavrin-chess: --help and --version answer and end with 0; an unknown or
# malformed option, or a bad TAVRIN_* variable, ends with 2 and a first line naming it, then the
# usage, on stderr - before any window opens (the display is taken away to be sure).
#   command_line_check.sh <tavrin-chess> <version>
set -uo pipefail
chess=$1
version=$2
failed=0
fail() { echo "FAILED: $*"; failed=1; }
run() { env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR=/nonexistent "$@"; }

out=$(run "$chess" --help 2>/dev/null); rc=$?
[ $rc = 0 ] && grep -q '^Usage: tavrin-chess \[OPTION\]' <<<"$out" && grep -q -- '--rotate=DEG' <<<"$out" &&
    grep -q TAVRIN_FULL_SPEED <<<"$out" || fail "--help: rc $rc, $out"
out=$(run "$chess" --version 2>/dev/null); rc=$?
[ $rc = 0 ] && [ "$out" = "tavrin-chess $version" ] || fail "--version: rc $rc, '$out'"

# Arguments (or VARIABLE=value) and the text the first line must hold.
while IFS='|' read -r setting expected; do
    if [[ $setting == TAVRIN_* ]]; then
        err=$(run env "$setting" "$chess" 2>&1 >/dev/null); rc=$?
    else
        # shellcheck disable=SC2086
        err=$(run "$chess" $setting 2>&1 >/dev/null); rc=$?
    fi
    first=$(head -1 <<<"$err")
    if [ $rc != 2 ] || [[ $first != *"$expected"* ]] || ! grep -q '^Usage: tavrin-chess' <<<"$err"; then
        fail "'$setting': rc $rc, first line '$first' (wanted '$expected')"
    fi
done <<'CASES'
--bogus|'--bogus'
--colors=7|--colors=7
--colours=256|--colours=256
--scale=3x|--scale=3x
--scale=0|--scale=0
--scale=9|--scale=9
--scale=|--scale=
--scale|--scale
--rotate=180|--rotate=180
--rotate=-90|--rotate=-90
--fullscreen=yes|--fullscreen=yes: takes no value
--full-speed=1|--full-speed=1: takes no value
--headless|'--headless'
--dump-frame=|'--dump-frame='
somefile.pgn|'somefile.pgn'
--scale=2 --bogus|'--bogus'
TAVRIN_SCALE=12|TAVRIN_SCALE=12
TAVRIN_ROTATE=45|TAVRIN_ROTATE=45
TAVRIN_COLORS=2|TAVRIN_COLORS=2
TAVRIN_FULLSCREEN=yes|TAVRIN_FULLSCREEN=yes: takes 1 (on) or 0 (off)
TAVRIN_FULL_SPEED=on|TAVRIN_FULL_SPEED=on: takes 1 (on) or 0 (off)
CASES

# Good settings pass the parser: without a display the program then says so and ends with 1.
for setting in "--scale=3 --colors=16 --rotate=270 --full-speed" "--fullscreen --rotate=90"; do
    # shellcheck disable=SC2086
    run TAVRIN_SCALE=4 TAVRIN_ROTATE=90 TAVRIN_FULL_SPEED=1 "$chess" $setting >/dev/null 2>&1; rc=$?
    [ $rc = 1 ] || fail "'$setting': rc $rc, wanted 1 (no display)"
done
[ $failed = 0 ] && echo "The command line is checked as documented."
exit $failed
