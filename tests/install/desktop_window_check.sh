#!/usr/bin/env bash
# The running window as a desktop sees it, in Xvfb with a window manager (openbox): its class
# (WM_CLASS) is the one the desktop entry's StartupWMClass names, so that docks match the two,
# and it carries the program icon (_NET_WM_ICON) pixel for pixel as the icon theme's 32 x 32
# file, the icon resource's own size. Exits 77 (skipped) without the tools.
#   desktop_window_check.sh <tavrin-chess> <32 x 32 theme icon> <desktop entry>
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/x_window.sh"
chess=$1 icon=$2 desktop=$3
for tool in xvfb-run xauth xdotool xprop openbox /usr/bin/convert; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
if [ -z "${TAVRIN_WINDOW_INSIDE:-}" ]; then
    TAVRIN_WINDOW_INSIDE=1 exec xvfb-run -a -s "-screen 0 640x720x24" bash "$0" "$@"
fi
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$work"' EXIT
failed=0
fail() { echo "FAILED: $*"; failed=1; }
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
openbox >/dev/null 2>&1 &
# The window manager first: a window mapped while it is still starting may never be shown.
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done
"$chess" 2>"$work/stderr.txt" &
window=$(visible_window 'Tavrin Chess') || { echo "FAILED: no window: $(cat "$work/stderr.txt")"; exit 1; }
sleep 0.5

class=$(grep '^StartupWMClass=' "$desktop" | cut -d= -f2)
[ -n "$class" ] || fail "the desktop entry has no StartupWMClass"
shown=$(xprop -id "$window" WM_CLASS)
echo "$shown"
[ "$shown" = "WM_CLASS(STRING) = \"$class\", \"$class\"" ] || fail "the window's class is not $class"

# _NET_WM_ICON: width, height, then one 0xAARRGGBB number a pixel, top row first.
read -r -a numbers <<<"$(xprop -id "$window" -notype -f _NET_WM_ICON 32c _NET_WM_ICON | sed 's/^_NET_WM_ICON = //; s/,//g')"
echo "_NET_WM_ICON: ${numbers[0]:-?} x ${numbers[1]:-?}, ${#numbers[@]} numbers"
if [ "${numbers[0]:-}" != 32 ] || [ "${numbers[1]:-}" != 32 ] || [ ${#numbers[@]} != $((2 + 32 * 32)) ]; then
    fail "the window icon is not one 32 x 32 picture"
else
    read -r -a bytes <<<"$(/usr/bin/convert "$icon" -depth 8 rgb:- | od -An -v -tu1 | tr -s ' \n' ' ')"
    differing=0
    for ((i = 0; i < 32 * 32; i++)); do
        want=$(((255 << 24) | (bytes[3 * i] << 16) | (bytes[3 * i + 1] << 8) | bytes[3 * i + 2]))
        [ "${numbers[2 + i]}" = "$want" ] || differing=$((differing + 1))
    done
    [ $differing = 0 ] || fail "$differing pixels of the window icon differ from $icon"
fi
[ $failed = 0 ] && echo "The window carries its desktop entry's class and the program icon."
exit $failed
