#!/usr/bin/env bash
# Without a display the program ends with 1 and says so in its own words, pointing to the UCI
# front-end - and nothing else appears: no line of a video library it tried on the way. Each case
# is a runtime-folder setting (unset, missing, a private folder) and a Wayland socket setting.
#   no_display_check.sh <tavrin-chess>
set -uo pipefail
chess=$1
work=$(mktemp -d /tmp/tavrin-no-display-XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/runtime"
chmod 700 "$work/runtime"
failed=0

while IFS='|' read -r runtime wayland; do
    settings=(-u DISPLAY -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR XDG_CONFIG_HOME="$work/config")
    [ "$runtime" != unset ] && settings+=(XDG_RUNTIME_DIR="${runtime//WORK/$work}")
    [ "$wayland" != unset ] && settings+=(WAYLAND_DISPLAY="${wayland//WORK/$work}")
    out=$(env "${settings[@]}" "$chess" 2>&1); rc=$?
    foreign=$(grep -v -e '^tavrin-chess: no display: ' -e '^Tavrin Chess needs a graphical display' \
        -e '^Start it from a desktop session' <<<"$out" || true)
    if [ $rc != 1 ] || ! grep -q tavrin-uci <<<"$out" || [ -n "$foreign" ]; then
        echo "FAILED: XDG_RUNTIME_DIR $runtime, WAYLAND_DISPLAY $wayland: rc $rc, output:"
        echo "$out"
        failed=1
    fi
done <<'CASES'
unset|unset
/nonexistent|unset
WORK/runtime|unset
unset|wayland-7
WORK/runtime|wayland-7
unset|WORK/runtime/wayland-7
CASES
[ $failed = 0 ] && echo "Without a display only the program's own message appears."
exit $failed
