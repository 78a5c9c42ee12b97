#!/usr/bin/env bash
# The manual pages against the programs, so that they cannot drift apart: every option,
# TAVRIN_* variable and key that tavrin-chess.6 names is in the usage text (--help) and is
# handled by the program; every command and option of tavrin-uci.6 is in its usage text and
# runs, and the UCI options carry the ranges and defaults the page gives. The keys are pressed
# in a real X server (Xvfb with openbox), where each must change the screen as the page says;
# that part is skipped without the tools.
#   manual_pages_check.sh <tavrin-chess> <tavrin-uci> <folder of tavrin-chess.6 and tavrin-uci.6>
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/x_window.sh"
chess=$1 uci=$2 pages=$3
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$work"' EXIT
failed=0
fail() { echo "FAILED: $*"; failed=1; }
nodisplay() { env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR=/nonexistent "$@"; }

# The tags (the lines after .TP) of one section of a page, with the roff quoting removed:
# ".BI \-\-scale= N" gives "--scale=N", '.BR Left ", " Right' gives "Left, Right" (the
# alternating macros join their words), ".B Clear Hash" gives "Clear Hash".
tags() {  # tags <page> <section>
    awk -v section="$2" '/^\.SH /{ on = ($0 == ".SH " section) } on && after_tp { print } { after_tp = on && /^\.TP/ }' "$1" |
        sed -E 's/\\-/-/g; s/\\f[BIRP]//g' | while read -r macro line; do
            if [ ${#macro} = 3 ]; then xargs printf '%s' <<<"$line"; else xargs printf '%s ' <<<"$line" | sed 's/ $//'; fi
            echo
        done
}

# ---- tavrin-chess: options and variables.
usage=$(nodisplay "$chess" --help)
chess_page=$pages/tavrin-chess.6
options=$(tags "$chess_page" OPTIONS | sed 's/, /\n/g')
[ -n "$options" ] || fail "no options found in $chess_page"
while read -r option; do
    name=${option%%=*}
    grep -qF -- "$name" <<<"$usage" || fail "--help does not mention $name"
    # A sample for the value the page names: the option must be taken (then, without a
    # display, the program ends with 1), --help and --version end at once with 0.
    sample=$(sed "s|=N\$|=3|; s|=DEG\$|=90|; s|=FILE\$|=$work/frame.png|" <<<"$option")
    want=1
    [[ $name == --help || $name == --version ]] && want=0
    err=$(nodisplay "$chess" "$sample" 2>&1 >/dev/null); rc=$?
    [ $rc = $want ] || fail "'$sample' from the manual page: rc $rc, wanted $want: $(head -1 <<<"$err")"
done <<<"$options"

variables=$(tags "$chess_page" ENVIRONMENT | sed 's/, /\n/g' | grep '^TAVRIN_')
while read -r variable; do
    name=${variable%%=*}
    grep -qF -- "$name" <<<"$usage" || fail "--help does not mention $name"
    if [ "$name" != "$variable" ]; then
        # A documented value is taken; a wrong one is refused naming the variable.
        value=$(sed 's/=N$/=3/; s/=DEG$/=90/' <<<"$variable")
        nodisplay env "$value" "$chess" >/dev/null 2>&1; rc=$?
        [ $rc = 1 ] || fail "$value: rc $rc, wanted 1 (no display)"
        err=$(nodisplay env "$name=x" "$chess" 2>&1 >/dev/null); rc=$?
        [ $rc = 2 ] && [[ $(head -1 <<<"$err") == *"$name=x"* ]] || fail "$name=x: rc $rc, $(head -1 <<<"$err")"
    fi
done <<<"$variables"
grep -q '^TAVRIN_FONT_DIR$' <<<"$variables" || fail "TAVRIN_FONT_DIR is not in the manual page"

# ---- tavrin-uci: commands, options and UCI options.
uci_page=$pages/tavrin-uci.6
uci_usage=$("$uci" --help)
while read -r command; do
    grep -qF -- "${command%% [A-Z]*}" <<<"$uci_usage" || fail "tavrin-uci --help does not mention '$command'"
    # shellcheck disable=SC2046
    "$uci" $(sed 's/ N$/ 1/; s/ MS$/ 10/; s/ DEPTH$/ 1/' <<<"$command") >/dev/null 2>&1 || fail "tavrin-uci $command fails"
done <<EOF
$(tags "$uci_page" OPTIONS | sed 's/ *\[\(DEPTH\)\]/ \1/')
go perft N
go depth N
go nodes N
go movetime MS
eval
d
EOF
grep -qF 'go perft' "$uci_page" && grep -qF 'movetime' "$uci_page" || fail "tavrin-uci.6 lost its synopsis"
answer=$(printf 'uci\nquit\n' | "$uci")
uci_text=$(LC_ALL=C.UTF-8 MANWIDTH=1000 man -l "$uci_page" 2>/dev/null)
while read -r option; do
    line=$(grep -E "^option name $option type " <<<"$answer") || { fail "UCI option '$option' not offered"; continue; }
    # "(1 to 4096, default 16)" in the page against "default 16 min 1 max 4096".
    range=$(sed -n "/^       $option\$/{n;p}; s/^       $option  *\(.*\)/\1/p" <<<"$uci_text" | head -1 |
        sed -nE 's/.*\(([0-9]+) to ([0-9]+), default ([0-9]+)\).*/default \3 min \1 max \2/p')
    if [ -n "$range" ] && [[ $line != *"type spin $range" ]]; then fail "'$option': page says $range, engine '$line'"; fi
done <<<"$(tags "$uci_page" "UCI OPTIONS")"
bench=$("$uci" bench 1)
grep -q '^Nodes searched: [0-9]*$' <<<"$bench" || fail "bench has no 'Nodes searched' line"
[[ $(tail -1 <<<"$bench") == "Nodes/second: "* ]] || fail "bench's last line: $(tail -1 <<<"$bench")"

# ---- tavrin-chess: the keys, in a real display.
keys=$(tags "$chess_page" KEYS | sed 's/, /\n/g')
for key in $keys; do
    case $key in
        Left | Right | Up | Down) grep -qi 'arrows' <<<"$usage" || fail "--help does not mention the arrows" ;;
        *) grep -qw -- "$key" <<<"$usage" || fail "--help does not mention $key" ;;
    esac
done
[ "$(tr '\n' ' ' <<<"$keys")" = "Left Right Up Down Enter F1 F2 Escape " ] ||
    fail "keys of the manual page: $(tr '\n' ' ' <<<"$keys"): the check below presses these"
for tool in xvfb-run xauth xdotool xprop openbox /usr/bin/compare /usr/bin/convert; do
    command -v "$tool" >/dev/null || { echo "the keys are not pressed: $tool is not installed"; exit $failed; }
done
if [ -z "${TAVRIN_KEYS_INSIDE:-}" ]; then
    [ $failed = 0 ] || exit 1
    TAVRIN_KEYS_INSIDE=1 exec xvfb-run -a -s "-screen 0 640x720x24" bash "$0" "$@"
fi
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# Under LeakSanitizer the exit status below would carry what SDL's session-bus library keeps
# at exit; the program's own leaks still count.
echo 'leak:libdbus-1.so' >"$work/lsan.supp"
export LSAN_OPTIONS=suppressions=$work/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}
openbox >/dev/null 2>&1 &
# The window manager first: a window mapped while it is still starting may never be shown.
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done
"$chess" --dump-frame="$work/frame.png" 2>"$work/stderr.txt" &
pid=$!
window=$(visible_window 'Tavrin Chess' 10 "$work/frame.png") || { fail "the window did not appear: $(cat "$work/stderr.txt")"; exit 1; }
xdotool windowactivate --sync "$window" >/dev/null 2>&1
# The screen without the clocks' line, which changes every second, once it has settled (two
# looks 0.3 s apart agree; at most 6 s).
same() { [ "$(/usr/bin/compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1)" = 0 ]; }
screen() {
    look() { /usr/bin/convert "$work/frame.png" -fill black -draw 'rectangle 0,163 239,178' "$work/$1.png" 2>/dev/null; }
    sleep 0.3
    look "$1"
    for _ in $(seq 20); do
        sleep 0.3
        look settled
        same settled "$1" && return
        cp "$work/settled.png" "$work/$1.png"
    done
}
press() { xdotool key --window "$window" "$1"; }
screen start
# Each key, what it must do, and which screen it must then show: "other" is any but the start.
while read -r key meaning expected; do
    press "$key"
    screen now
    if [ "$expected" = start ]; then
        same now start || fail "$key ($meaning) did not bring the start screen back"
    else
        same now start && fail "$key ($meaning) changed nothing"
    fi
done <<'PRESSES'
Right moves-the-cursor other
Left moves-the-cursor-back start
Up moves-the-cursor other
Down moves-the-cursor-back start
Return selects-the-piece other
Return takes-the-selection-back start
F2 opens-the-menu other
Escape closes-the-menu start
F1 asks-about-a-new-game other
n answers-no start
PRESSES
# The window manager's close key ends the program, normally.
xdotool key alt+F4
for _ in $(seq 50); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
if kill -0 $pid 2>/dev/null; then
    fail "Alt+F4 did not end the program"
else
    wait $pid; rc=$?
    [ $rc = 0 ] || fail "closing the window ended the program with $rc"
fi
# TAVRIN_FONT_DIR is read: a folder without the fonts leaves the screen without its text.
mkdir "$work/no-fonts"
rm -f "$work/frame.png"
TAVRIN_FONT_DIR=$work/no-fonts "$chess" --dump-frame="$work/frame.png" 2>/dev/null &
pid=$!
for _ in $(seq 100); do [ -f "$work/frame.png" ] && break; sleep 0.1; done
screen no-fonts
same no-fonts start && fail "TAVRIN_FONT_DIR without fonts changed nothing"
kill -TERM $pid
wait $pid
[ $failed = 0 ] && echo "The manual pages match the programs."
exit $failed
