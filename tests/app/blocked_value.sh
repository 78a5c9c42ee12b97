#!/usr/bin/env bash
# The built program with a FIFO where its saved game should be: the first start must come up
# (and show the initial position), and a second start must find it, raise it and end, instead of
# both waiting for ever for a writer. SDL's dummy video driver stands in for a display.
#   blocked_value.sh <tavrin-chess>
set -euo pipefail

chess=$1
work=$(mktemp -d /tmp/tavrin-blocked-XXXXXX)
first=""
cleanup() {
    # A start that hangs in the open is released by opening the FIFO's write end, then ended.
    [ -p "$value" ] && timeout 1 sh -c ": >'$value'" 2>/dev/null || true
    [ -n "$first" ] && kill "$first" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
folder=$XDG_CONFIG_HOME/tavrin/registry/HKEY_CURRENT_USER/Software/Tavrin/Chess/1.0
value=$folder/~LastPosition
mkdir -p "$folder" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
mkfifo "$value"

"$chess" >"$work/first.out" 2>&1 &
first=$!
# The running copy answers for its window class on a socket once its window exists.
for _ in $(seq 100); do
    compgen -G "$XDG_RUNTIME_DIR/tavrin-platform/*.sock" >/dev/null && break
    kill -0 "$first" 2>/dev/null || { cat "$work/first.out"; echo "FAILED: the first start ended"; exit 1; }
    sleep 0.1
done
compgen -G "$XDG_RUNTIME_DIR/tavrin-platform/*.sock" >/dev/null ||
    { echo "FAILED: the first start never made its window (it waits on the saved game)"; exit 1; }

status=0
timeout 10 "$chess" >"$work/second.out" 2>&1 || status=$?
[ "$status" -eq 0 ] || { cat "$work/second.out"; echo "FAILED: the second start ended with $status (124: it hung)"; exit 1; }
kill -0 "$first" 2>/dev/null || { echo "FAILED: the first copy went away"; exit 1; }
[ -p "$value" ] || { echo "FAILED: the FIFO was touched"; exit 1; }
echo "both starts came through"
