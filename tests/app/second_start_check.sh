#!/usr/bin/env bash
# A second start on a bare X server (Xvfb, no window manager, as on a handheld): it must show
# nothing and leave the keyboard with the running copy. Keys are sent through XTEST, so they go
# where the X server's focus is, as a real keyboard's do; the board of the running copy's frame
# must show the cursor moved by each of them. Runs once on a display of its own.
#   second_start_check.sh <tavrin-chess> <tavrin_expected_board>
# Exits 77 (skipped) when xvfb-run, xauth, xdotool or ImageMagick is missing.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/x_window.sh"

chess=$1
expected_board=$2
for tool in xvfb-run xauth xdotool /usr/bin/compare; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

if [ -z "${TAVRIN_SECOND_START_INSIDE:-}" ]; then
    export TAVRIN_SECOND_START_INSIDE=1
    exec xvfb-run -a -s "-screen 0 640x720x24" bash "$0" "$@"
fi

work=$(mktemp -d /tmp/tavrin-second-start-XXXXXX)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/runtime
# The game's own memory is checked by the headless suites; the window system's libraries (D-Bus)
# keep allocations to the end of the process.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

fail() {
    echo "FAILED: $*" >&2
    mkdir -p /tmp/tavrin-second-start-failure
    cp "$work"/*.png "$work"/*.ppm "$work"/*.txt /tmp/tavrin-second-start-failure/ 2>/dev/null || true
    exit 1
}

# Waits until the running copy's frame shows the cursor on the square.
expect_cursor() {  # expect_cursor <square> <what>
    "$expected_board" - "$1" "$work/board-$1.ppm" || fail "cannot draw the expected board"
    local differing=""
    for _ in $(seq 30); do
        /usr/bin/convert "$work/frame.png" -crop 128x128+10+38 +repage "$work/shown-$1.png" 2>/dev/null || true
        differing=$(/usr/bin/compare -metric AE "$work/shown-$1.png" "$work/board-$1.ppm" null: 2>&1 || true)
        [ "$differing" = 0 ] && { echo "$2: the cursor is on $1"; return; }
        sleep 0.1
    done
    fail "$2: the cursor is not on $1 ($differing pixels differ)"
}

"$chess" --scale=2 --dump-frame="$work/frame.png" 2>"$work/first.txt" &
first=$!
window=$(visible_window 'Tavrin Chess 1.14') || fail "the first window did not appear"
xdotool windowfocus --sync "$window" 2>/dev/null || true
sleep 0.3
expect_cursor e2 "at the start"
xdotool key Right
expect_cursor f2 "a key before the second start"

"$chess" --scale=2 2>"$work/second.txt" &
second=$!
for _ in $(seq 100); do
    kill -0 $second 2>/dev/null || break
    # A window of the second start, however short-lived, is a fault.
    if [ "$(xdotool search --onlyvisible --name 'Tavrin' 2>/dev/null | wc -l)" -gt 1 ]; then
        echo "the second start showed a window" >>"$work/windows.txt"
    fi
    sleep 0.02
done
kill -0 $second 2>/dev/null && fail "the second start did not end"
wait $second || fail "the second start ended with an error"
[ -s "$work/windows.txt" ] && fail "the second start showed a window of its own"
kill -0 $first 2>/dev/null || fail "the running copy went away"

xdotool key Right
expect_cursor g2 "a key after the second start"
xdotool key Up
expect_cursor g3 "another key after the second start"
echo "The running copy keeps the keyboard after a second start."
