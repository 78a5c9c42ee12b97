#!/usr/bin/env bash
# Full screen, rotation and the window's size in a real X server (Xvfb) of a handheld's display size: the screenshot
# of the whole display must equal, pixel for pixel, the program's own 240 x 320 frame turned,
# scaled and centred on black by ImageMagick. The direction keys turn with the picture (the
# display's right is the board's up at 90 degrees), and a display too small for the picture in
# the chosen orientation is refused with a hint to turn it.
#   fullscreen_check.sh <tavrin-chess> <tavrin_expected_board>
# Exits 77 (skipped) when xvfb-run, xauth, xdotool or ImageMagick is missing.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/x_window.sh"

chess=$1
expected_board=$2
for tool in xvfb-run xauth xdotool /usr/bin/import /usr/bin/compare /usr/bin/convert; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

work=$(mktemp -d /tmp/tavrin-fullscreen-XXXXXX)
trap 'rm -rf "$work"' EXIT
failed=0

# One display size: WIDTHxHEIGHT, then the program's options; prints what it found.
check_display() {  # check_display SIZE SCALE ROTATION KEY CURSOR OPTIONS...
    local size=$1 scale=$2 rotation=$3 key=$4 cursor=$5
    shift 5
    local case_dir=$work/$size-$rotation
    mkdir -p "$case_dir"
    xvfb-run -a -s "-screen 0 ${size}x24" bash "$0" --inside "$chess" "$case_dir" "$key" "$@" ||
        { echo "FAILED: $size $*: the program did not show its window"; failed=1; return; }
    # The expected picture: ImageMagick's turn (clockwise) and pixel replication of the frame.
    local turn=()
    [ "$rotation" != 0 ] && turn=(-rotate "$rotation")
    /usr/bin/convert "$case_dir/frame.png" "${turn[@]}" -sample $((scale * 100))% -background black \
        -gravity center -extent "$size" "$case_dir/expected.png"
    local differing
    differing=$(/usr/bin/compare -metric AE "$case_dir/display.png" "$case_dir/expected.png" null: 2>&1 || true)
    if [ "$differing" = 0 ]; then
        echo "$size $*: the display shows the frame turned $rotation and scaled $scale, pixel for pixel"
    else
        echo "FAILED: $size $*: $differing pixels differ (pictures in $case_dir)"
        failed=1
        trap - EXIT
    fi
    # The cursor moved from e2 by the key pressed on the display's terms.
    "$expected_board" - "$cursor" "$case_dir/board.ppm"
    /usr/bin/convert "$case_dir/frame.png" -crop 128x128+10+38 +repage "$case_dir/shown-board.png"
    differing=$(/usr/bin/compare -metric AE "$case_dir/shown-board.png" "$case_dir/board.ppm" null: 2>&1 || true)
    if [ "$differing" = 0 ]; then
        echo "$size $*: the key $key moved the cursor to $cursor"
    else
        echo "FAILED: $size $*: after $key the cursor is not on $cursor ($differing pixels differ)"
        failed=1
        trap - EXIT
    fi
}

# A window without --scale on a display of SIZE must open at WIDTHxHEIGHT (no window manager: the
# display's usable area is all of it).
check_window() {  # check_window SIZE EXPECTED OPTIONS...
    local size=$1 expected=$2
    shift 2
    local case_dir=$work/window-$size-${*// /}
    mkdir -p "$case_dir"
    local shown
    shown=$(xvfb-run -a -s "-screen 0 ${size}x24" bash "$0" --window "$chess" "$case_dir" "$@" || true)
    if [ "$shown" = "$expected" ]; then
        echo "$size $*: the window is $shown"
    else
        echo "FAILED: $size $*: the window is '$shown', wanted $expected"
        failed=1
    fi
}

if [ "${1:-}" = --window ]; then
    shift
    chess=$1 out=$2
    shift 2
    export XDG_CONFIG_HOME=$out/config XDG_RUNTIME_DIR=$out/runtime
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    "$chess" "$@" 2>"$out/stderr.txt" &
    pid=$!
    window=$(visible_window 'Tavrin Chess') && eval "$(xdotool getwindowgeometry --shell "$window")" && echo "${WIDTH}x${HEIGHT}"
    kill -TERM $pid
    wait $pid || true
    exit 0
fi

if [ "${1:-}" = --inside ]; then
    shift
    chess=$1 out=$2 key=$3
    shift 3
    export XDG_CONFIG_HOME=$out/config XDG_RUNTIME_DIR=$out/runtime
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    "$chess" --dump-frame="$out/frame.png" "$@" 2>"$out/stderr.txt" &
    pid=$!
    window=$(visible_window 'Tavrin Chess') || { kill $pid; exit 1; }
    sleep 0.5
    xdotool key --window "$window" "$key"
    sleep 0.8
    /usr/bin/import -window root "$out/display.png"
    kill -TERM $pid
    wait $pid || true
    exit 0
fi

check_display 640x480 2 90 Right e3 --fullscreen --rotate=90
check_display 640x480 2 270 Right e1 --fullscreen --rotate=270
check_display 320x240 1 270 Left e3 --fullscreen --rotate=270
check_display 320x240 1 90 Up d2 --fullscreen --rotate=90
check_display 480x640 2 0 Up e3 --fullscreen
check_display 800x600 1 0 Down e1 --fullscreen

check_window 640x480 240x320
check_window 320x240 320x240 --rotate=90
check_window 640x480 640x480 --rotate=270
check_window 1920x1080 480x640
check_window 640x480 720x960 --scale=3

# Unturned, the 240 x 320 picture does not fit a 320 x 240 display: said, with the turn to use.
message=$(xvfb-run -a -s "-screen 0 320x240x24" env XDG_RUNTIME_DIR="$work" "$chess" --fullscreen 2>&1 && echo "rc 0" ||
    echo "rc $?")
if grep -q -- "too small" <<<"$message" && grep -q -- "--rotate=90" <<<"$message" && grep -q "rc 1" <<<"$message"; then
    echo "320x240 unturned: refused with the hint to turn the picture"
else
    echo "FAILED: 320x240 unturned: $message"
    failed=1
fi
exit $failed
