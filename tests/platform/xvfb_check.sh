#!/usr/bin/env bash
# Runs under xvfb-run: starts the demo in a real SDL window, presses keys with xdotool and takes a
# screenshot of the window. Usage: xvfb_check.sh DEMO OUTPUT_FOLDER
set -euo pipefail
demo=$1
out=$2
"$demo" --scale=2 --dump-frame="$out/frame.png" quit-after=20000 >"$out/demo.out" 2>"$out/demo.err" &
pid=$!
wid=$(timeout 10 xdotool search --sync --name "Platform demo" | head -n 1)
sleep 0.3
xdotool key --window "$wid" Right Right Down
sleep 0.8
import -window "$wid" "$out/shot.png"
# The window goes away while the keys are still being sent: xdotool may then complain.
xdotool key --window "$wid" ctrl+q 2>/dev/null || true
wait "$pid"
