#!/usr/bin/env bash
# The game end to end: the built program in an X server (Xvfb), driven with xdotool key presses
# through the menus and a short opening; after every computer answer the window's board is
# compared with the board drawn from the bitmap files for the saved position. Then the program is
# ended, started again (the game comes back), and a second start only raises the running copy.
#   e2e_game.sh <tavrin-chess> <tavrin_expected_board>
# Exits 77 (skipped) when xvfb-run, xauth, xdotool or ImageMagick is missing.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/x_window.sh"

chess=$1
expected_board=$2
for tool in xvfb-run xauth xdotool; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
for tool in /usr/bin/import /usr/bin/compare /usr/bin/convert; do
    [ -x "$tool" ] || { echo "skipped: ImageMagick ($tool) is not installed"; exit 77; }
done

if [ -z "${TAVRIN_E2E_INSIDE:-}" ]; then
    export TAVRIN_E2E_INSIDE=1
    exec xvfb-run -a -s "-screen 0 640x720x24" bash "$0" "$@"
fi

work=$(mktemp -d /tmp/tavrin-e2e-XXXXXX)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
scale=2
step=0

fail() {
    echo "FAILED: $*" >&2
    [ -n "${window:-}" ] && /usr/bin/import -window "$window" "$work/failure.png" 2>/dev/null || true
    mkdir -p /tmp/tavrin-e2e-failure
    cp "$work"/*.png "$work/stderr.txt" /tmp/tavrin-e2e-failure/ 2>/dev/null || true
    echo "pictures in /tmp/tavrin-e2e-failure" >&2
    exit 1
}

start_program() {
    "$chess" --scale=$scale 2>"$work/stderr.txt" &
    pid=$!
    window=$(visible_window 'Tavrin Chess 1.14') || fail "the window did not appear"
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    sleep 0.5
}

keys() {
    xdotool key --window "$window" --delay 80 "$@"
    sleep 0.3
}

saved_value() { find "$XDG_CONFIG_HOME" -name '*LastPosition' -type f 2>/dev/null | head -1; }

# Waits until the saved game changes (the computer has answered and the game was saved).
wait_for_save() {
    local before=$1 now
    for _ in $(seq 300); do
        now=$(md5sum "$(saved_value)" 2>/dev/null | cut -d' ' -f1 || true)
        if [ -n "$now" ] && [ "$now" != "$before" ]; then
            sleep 0.5
            return
        fi
        sleep 0.1
    done
    fail "the computer's answer was not saved"
}

saved_sum() { md5sum "$(saved_value)" 2>/dev/null | cut -d' ' -f1 || true; }

# Compares the board in the window with the board drawn from the bitmap files.
expect_board() {  # expect_board <saved value or -> <cursor square>
    step=$((step + 1))
    "$expected_board" "$1" "$2" "$work/expected-$step.ppm" || fail "cannot draw the expected board"
    local differing=""
    for _ in $(seq 20); do
        /usr/bin/import -window "$window" "$work/shot-$step.png"
        /usr/bin/convert "$work/shot-$step.png" -crop $((128 * scale))x$((128 * scale))+$((10 * scale))+$(((26 + 12) * scale)) \
            +repage -sample 50% "$work/board-$step.png"
        differing=$(/usr/bin/compare -metric AE "$work/board-$step.png" "$work/expected-$step.ppm" null: 2>&1 || true)
        [ "$differing" = "0" ] && { echo "step $step: board as expected"; return; }
        sleep 0.25
    done
    /usr/bin/convert "$work/expected-$step.ppm" "$work/expected-$step.png"
    fail "step $step: $differing pixels of the board differ "
}

start_program
expect_board - e2

# Depth 1 through the menus by keyboard: Menu (soft key 2), Settings, Game; the depth list is
# the second control; then Done (soft key 1). The depth applies from the next new game: New
# (soft key 1) and Yes.
keys F2 Down Right Down Return
keys Tab Left Left Left Left Left Left Left
keys F1
keys F1
keys y
expect_board - e2

# 1. e2-e4: select, up two, move.
before=$(saved_sum)
keys Return Up Up Return
wait_for_save "$before"
expect_board "$(saved_value)" e4

# 2. d2-d4.
before=$(saved_sum)
keys Down Down Left Return Up Up Return
wait_for_save "$before"
expect_board "$(saved_value)" d4

# 3. g1-f3.
before=$(saved_sum)
keys Right Right Right Down Down Down Return Left Up Up Return
wait_for_save "$before"
expect_board "$(saved_value)" f3
cp "$(saved_value)" "$work/last-value"

# A second start raises the running copy and ends by itself.
"$chess" --scale=$scale 2>/dev/null &
second=$!
for _ in $(seq 100); do kill -0 $second 2>/dev/null || break; sleep 0.1; done
kill -0 $second 2>/dev/null && fail "the second start did not end"
wait $second || fail "the second start ended with an error"
[ "$(xdotool search --onlyvisible --name 'Tavrin Chess 1.14' | wc -l)" = 1 ] || fail "a second window appeared"

# Ending the program (as closing its window does) and starting it again restores the game.
kill -TERM $pid
for _ in $(seq 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
kill -0 $pid 2>/dev/null && fail "the program did not end"
wait $pid || fail "the program ended with an error"
start_program
expect_board "$work/last-value" e2
kill -TERM $pid
wait $pid || true
echo "The game ran end to end."
