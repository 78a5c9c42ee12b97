#!/usr/bin/env bash
# The desktop program's frames after a sequence of keys, as the browser's test compares them:
#   desktop_frames.sh <tavrin-chess> <output folder> KEYS...
# Starts the program in its own X server with --dump-frame and writes <folder>/<n>.rgb (the frame's
# raw RGB bytes, 240 x 320) at the start and after each xdotool key name of KEYS; the word "answer"
# instead of a key waits until the computer has answered (its move saved) and then takes the frame.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/x_window.sh"
chess=$1 out=$2
shift 2
if [ -z "${TAVRIN_FRAMES_INSIDE:-}" ]; then
    export TAVRIN_FRAMES_INSIDE=1
    exec xvfb-run -a -s "-screen 0 640x720x24" bash "$0" "$chess" "$out" "$@"
fi
work=$(mktemp -d /tmp/tavrin-frames-XXXXXX)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR" "$out"
chmod 700 "$XDG_RUNTIME_DIR"
"$chess" --dump-frame="$work/frame.png" 2>"$work/stderr.txt" &
window=$(visible_window 'Tavrin Chess' 10 "$work/frame.png") || { cat "$work/stderr.txt" >&2; echo "desktop_frames: no window" >&2; exit 1; }
xdotool windowfocus --sync "$window" 2>/dev/null || true
sleep 0.5
n=0
/usr/bin/convert "$work/frame.png" -depth 8 "rgb:$out/$n.rgb"
saved() { md5sum "$XDG_CONFIG_HOME"/tavrin/registry/HKEY_CURRENT_USER/Software/Tavrin/Chess/1.0/~LastPosition \
    2>/dev/null | cut -d' ' -f1 || true; }
last=$(saved)
for key in "$@"; do
    n=$((n + 1))
    if [ "$key" = answer ]; then
        for _ in $(seq 1200); do
            [ "$(saved)" != "$last" ] && break
            sleep 0.05
        done
        [ "$(saved)" != "$last" ] || { echo "desktop_frames: the computer did not answer" >&2; exit 1; }
    else
        xdotool key --window "$window" "$key"
    fi
    last=$(saved)
    sleep 0.5
    /usr/bin/convert "$work/frame.png" -depth 8 "rgb:$out/$n.rgb"
done
