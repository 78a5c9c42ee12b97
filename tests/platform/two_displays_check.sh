#!/usr/bin/env bash
# Two X servers of the same user (Xvfb): a copy of the demo runs on the first; a start on the
# second display must open its own window there rather than raise the copy the user cannot see,
# and a start on the first display must still find the running copy and end.
#   two_displays_check.sh <demo>
# Exits 77 (skipped) when Xvfb or xdotool is missing.
set -euo pipefail
demo=$1
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

work=$(mktemp -d /tmp/tavrin-two-displays-XXXXXX)
cleanup() {
    kill $(jobs -p) 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset SDL_VIDEODRIVER WAYLAND_DISPLAY
# The demo's memory is checked by its headless runs; the window system keeps allocations of its own.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0

# Starts an X server on a free display number, which it tells through a FIFO.
start_server() {  # start_server <name>: sets display
    local fifo=$work/displayfd-$1 number
    mkfifo "$fifo"
    Xvfb -displayfd 3 -nolisten tcp -screen 0 640x800x24 3>"$fifo" >/dev/null 2>"$work/xvfb-$1.txt" &
    read -r -t 10 number <"$fifo" || { echo "FAILED: Xvfb did not start"; exit 1; }
    display=:$number
}
start_server a
first_display=$display
start_server b
second_display=$display

windows_on() { DISPLAY=$1 xdotool search --onlyvisible --name "Platform demo" 2>/dev/null | wc -l; }
wait_for_window() {
    for _ in $(seq 100); do
        [ "$(windows_on "$1")" -ge 1 ] && return 0
        sleep 0.1
    done
    return 1
}

DISPLAY=$first_display "$demo" --scale=1 quit-after=20000 >"$work/first.out" 2>&1 &
first=$!
wait_for_window "$first_display" || { cat "$work/first.out"; echo "FAILED: no window on the first display"; exit 1; }

DISPLAY=$second_display "$demo" --scale=1 quit-after=20000 >"$work/second.out" 2>&1 &
second=$!
if ! wait_for_window "$second_display"; then
    kill -0 $second 2>/dev/null || echo "the start on the second display ended at once"
    echo "FAILED: no window of its own on the second display (it took the first display's copy)"
    exit 1
fi
echo "a start on another display opens its own window"

status=0
DISPLAY=$first_display.0 timeout 10 "$demo" --scale=1 quit-after=20000 >"$work/third.out" 2>&1 || status=$?
[ "$status" = 0 ] || { echo "FAILED: a start on the first display (screen .0) ended with $status"; exit 1; }
[ "$(windows_on "$first_display")" = 1 ] || { echo "FAILED: a second window on the first display"; exit 1; }
kill -0 $first 2>/dev/null && kill -0 $second 2>/dev/null || { echo "FAILED: a running copy went away"; exit 1; }
echo "a start on the same display finds the copy there and ends"
