#!/usr/bin/env bash
# The Windows game under Wine against the Linux game, both in the same X server, driven by the
# same xdotool keys from the same saved position: a rook move and the computer's answer, a
# promotion through its dialog and the computer's answer, the menu. After every step the frames
# the two programs dump (--dump-frame) must be pixel-identical but for the clock line, the
# Windows window's client area must show its frame, and the saved value the Windows program
# leaves in the registry (read back with reg query) must be byte for byte the Linux file's.
# Then each build starts on the other's saved game and shows the same picture, and a second
# start of the Windows program raises the first and ends.
#   wine_game.sh <tavrin-chess> <tavrin-chess.exe> <tavrin_saved_game_from_fen>
# Runs in an X server ($DISPLAY) with a Wine prefix ($WINEPREFIX) of its own.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/x_window.sh"
linux=$1
windows=$2
from_fen=$3
: "${DISPLAY:?needs an X server}" "${WINEPREFIX:?needs a Wine prefix of its own}"
work=$(mktemp -d /tmp/tavrin-wine-game-XXXXXX)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime XDG_DATA_HOME=$work/data
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" "$XDG_DATA_HOME" && chmod 700 "$XDG_RUNTIME_DIR"
key='HKCU\Software\Tavrin\Chess\1.0'
linux_value=$XDG_CONFIG_HOME/tavrin/registry/HKEY_CURRENT_USER/Software/Tavrin/Chess/1.0/~LastPosition
title='Tavrin Chess 1.14'
# The line of the two clocks (rows 166 to 179 of the 240 x 320 screen) runs with real time.
clock_mask=(-fill black -draw 'rectangle 0,166 239,179')

# Differing pixels of two screen pictures (the first may be a window at scale 2), but the clocks.
masked_diff() {
    /usr/bin/convert "$1" -sample 240x320 "${clock_mask[@]}" "$work/masked-a.png"
    /usr/bin/convert "$2" -sample 240x320 "${clock_mask[@]}" "$work/masked-b.png"
    /usr/bin/compare -metric AE "$work/masked-a.png" "$work/masked-b.png" null: 2>&1 || true
}

fail() {
    echo "FAILED: $*" >&2
    mkdir -p /tmp/tavrin-wine-game-failure
    cp "$work"/*.png /tmp/tavrin-wine-game-failure/ 2>/dev/null || true
    echo "frames in /tmp/tavrin-wine-game-failure" >&2
    exit 1
}

# The saved value: the Linux store's file is "TRV1", the type, then the bytes.
store_linux() {  # store_linux <468-byte file>
    mkdir -p "$(dirname "$linux_value")"
    { printf 'TRV1\003\000\000\000'; cat "$1"; } >"$linux_value"
}
read_linux() { tail -c +9 "$linux_value" 2>/dev/null; }
store_windows() { wine reg add "$key" /v LastPosition /t REG_BINARY /d "$(xxd -p "$1" | tr -d '\n')" /f >/dev/null 2>&1; }
read_windows() {
    wine reg query "$key" /v LastPosition 2>/dev/null | tr -d '\r' |
        sed -n 's/^ *LastPosition *REG_BINARY *\([0-9A-Fa-f]*\)$/\1/p' | xxd -r -p
}

# start <linux|windows> <frame file> [OPTION...]: the program (at scale 2 unless the options say
# otherwise), on the value in its store, until its window shows.
start() {
    side=$1
    frame=$2
    shift 2
    if [ "$side" = linux ]; then
        "$linux" --scale=2 "$@" --dump-frame="$frame" 2>>"$work/stderr.txt" &
    else
        wine "$windows" --scale=2 "$@" --dump-frame="Z:${frame//\//\\}" 2>>"$work/stderr.txt" &
    fi
    pid=$!
    window=$(visible_window "$title" 30 "$frame") || fail "$side: the window did not appear"
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    sleep 1
}

stop() {
    kill -TERM "$pid" 2>/dev/null || true
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true

}

keys() {
    xdotool key --window "$window" --delay 150 "$@"
    sleep 0.5
}

saved() { if [ "$side" = linux ]; then read_linux; else read_windows; fi | md5sum | cut -d' ' -f1; }

wait_for_save() {  # after a move: until the value changes (the computer has answered)
    local before=$1
    for _ in $(seq 150); do
        [ "$(saved)" != "$before" ] && { sleep 1; return; }
        sleep 0.2
    done
    fail "$side: the computer's answer was not saved"
}

snap() {  # snap <name>: the current frame and, for Windows, the window's client area
    cp "$frame" "$work/$side-$1.png"
    if [ "$side" = windows ]; then
        /usr/bin/import -window "$window" "$work/window-$1.png"
        /usr/bin/convert "$work/$side-$1.png" -sample 200% "$work/frame2x-$1.png"
        local d
        d=$(/usr/bin/compare -metric AE "$work/window-$1.png" "$work/frame2x-$1.png" null: 2>&1 || true)
        # The clock may have ticked between the two pictures.
        [ "$d" = 0 ] || [ "$(masked_diff "$work/window-$1.png" "$work/$side-$1.png")" = 0 ] ||
            fail "$1: the window shows $d pixels unlike its frame"
    fi
}

# One game from the saved position: White Ke2, Ra1, b7; Black Kh8 alone, so that each of the
# computer's answers is its only legal move and both builds must play the same game.
"$from_fen" "7k/1P6/8/8/8/8/4K3/R7 w - - 0 1" 40 "$work/start.bin" || fail "no saved game for the start"
play() {
    start "$side" "$work/$side-frame.png"
    snap 1-loaded
    local before
    before=$(saved)
    keys Left Left Left Left Down Return Right Right Right Right Right Right Return  # Ra1-g1
    wait_for_save "$before"
    snap 2-rook-answered
    keys Left Left Left Left Left Up Up Up Up Up Up Return Up Return  # b7-b8: the dialog asks
    sleep 1
    snap 3-promotion-dialog
    before=$(saved)
    keys F1  # Done: a queen
    wait_for_save "$before"
    snap 4-promotion-answered
    keys F2
    snap 5-menu
    keys Escape
    snap 6-menu-closed
    stop
    if [ "$side" = linux ]; then read_linux >"$work/linux.bin"; else read_windows >"$work/windows.bin"; fi
}

store_linux "$work/start.bin"
side=linux
play
wine reg delete "$key" /f >/dev/null 2>&1 || true
store_windows "$work/start.bin"
side=windows
play

for step in 1-loaded 2-rook-answered 3-promotion-dialog 4-promotion-answered 5-menu 6-menu-closed; do
    d=$(masked_diff "$work/linux-$step.png" "$work/windows-$step.png")
    [ "$d" = 0 ] || fail "$step: the Windows frame differs from the Linux frame in $d pixels"
    echo "frame $step: Windows = Linux (but the clock line)"
done
cmp -s "$work/linux-1-loaded.png" "$work/linux-2-rook-answered.png" && fail "the rook move changed nothing"
cmp -s "$work/linux-2-rook-answered.png" "$work/linux-4-promotion-answered.png" && fail "the promotion changed nothing"
[ "$(stat -c %s "$work/windows.bin")" = 468 ] || fail "the Windows value has $(stat -c %s "$work/windows.bin") bytes"
# The two clocks (the value's first two 32-bit fields) count real seconds, which the two runs
# spend at their own pace: they may differ by a second or two. Everything after them (the ply
# count, the board and the position) must be the same bytes.
cmp -s <(tail -c +9 "$work/linux.bin") <(tail -c +9 "$work/windows.bin") ||
    fail "the saved games differ beyond the clocks: $(cmp <(tail -c +9 "$work/linux.bin") <(tail -c +9 "$work/windows.bin"))"
clocks() { od -An -t d4 -N 8 "$1" | xargs; }
read -r linux_computer linux_user <<<"$(clocks "$work/linux.bin")"
read -r windows_computer windows_user <<<"$(clocks "$work/windows.bin")"
near() { [ $(($1 > $2 ? $1 - $2 : $2 - $1)) -le 2 ]; }
near "$linux_computer" "$windows_computer" && near "$linux_user" "$windows_user" ||
    fail "the saved clocks differ by more than 2 s: Linux $linux_computer/$linux_user s, Windows $windows_computer/$windows_user s"
cmp -s "$work/linux.bin" "$work/start.bin" && fail "the game was not saved"
echo "saved game: 468 bytes, Windows registry = Linux file (clocks: Linux $linux_computer/$linux_user s, Windows $windows_computer/$windows_user s)"

# Each build on the other's saved game, on the 16-colour board and turned for a landscape screen:
# the Windows window shows the frame turned a quarter clockwise.
store_linux "$work/windows.bin"
start linux "$work/linux-frame.png" --colors=16 --rotate=90
cp "$frame" "$work/linux-7-other-value.png"
stop
store_windows "$work/linux.bin"
start windows "$work/windows-frame.png" --colors=16 --rotate=90
cp "$frame" "$work/windows-7-other-value.png"
/usr/bin/import -window "$window" "$work/window-7-other-value.png"
/usr/bin/convert "$work/window-7-other-value.png" -rotate -90 "$work/window-7-unturned.png"
d=$(masked_diff "$work/window-7-unturned.png" "$work/windows-7-other-value.png")
[ "$d" = 0 ] || fail "the turned window shows $d pixels unlike its frame"
d=$(masked_diff "$work/linux-7-other-value.png" "$work/windows-7-other-value.png")
[ "$d" = 0 ] || fail "the two builds show the other's saved game differently ($d pixels)"
echo "each build loads the other's saved game (16 colours, turned by 90 degrees: the same picture)"

# A second start raises the running copy and ends by itself, leaving one window.
wine "$windows" --scale=2 2>/dev/null &
second=$!
for _ in $(seq 200); do kill -0 $second 2>/dev/null || break; sleep 0.1; done
kill -0 $second 2>/dev/null && fail "the second start did not end"
wait $second || fail "the second start ended with an error"
[ "$(xdotool search --onlyvisible --name "$title" | wc -l)" = 1 ] || fail "a second window appeared"
echo "a second start raises the first and ends"
stop
echo "The Windows game under Wine plays as the Linux game."
