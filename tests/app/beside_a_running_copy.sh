#!/usr/bin/env bash
# The game's suites while the game runs in the same session (the same runtime, configuration and
# data folders; SDL's dummy video driver stands in for the display): the suites must pass, the
# running copy must be left alone, and nothing of the suites may stay behind in those folders or
# in the temporary folder.
#   beside_a_running_copy.sh <tavrin-chess> <suite>...
set -euo pipefail

chess=$1
shift
work=$(mktemp -d /tmp/tavrin-beside-XXXXXX)
copy=""
cleanup() {
    [ -n "$copy" ] && kill "$copy" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$work/tmp"
chmod 700 "$XDG_RUNTIME_DIR"

SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$chess" >"$work/copy.out" 2>&1 &
copy=$!
for _ in $(seq 100); do
    compgen -G "$XDG_RUNTIME_DIR/tavrin-platform/*.sock" >/dev/null && break
    sleep 0.1
done
compgen -G "$XDG_RUNTIME_DIR/tavrin-platform/*.sock" >/dev/null || { cat "$work/copy.out"; echo "FAILED: the game did not come up"; exit 1; }
ls -A "$XDG_RUNTIME_DIR/tavrin-platform" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" >"$work/before.txt"

for suite in "$@"; do
    TMPDIR=$work/tmp "$suite" --gtest_brief=1 >"$work/suite.out" 2>&1 ||
        { cat "$work/suite.out"; echo "FAILED: $suite beside a running game"; exit 1; }
    echo "$(basename "$suite"): passed beside a running game"
done

kill -0 "$copy" 2>/dev/null || { echo "FAILED: the running game went away"; exit 1; }
ls -A "$XDG_RUNTIME_DIR/tavrin-platform" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" >"$work/after.txt"
diff "$work/before.txt" "$work/after.txt" || { echo "FAILED: the suites changed the game's folders"; exit 1; }
[ -z "$(ls -A "$work/tmp")" ] || { ls -A "$work/tmp"; echo "FAILED: the suites left folders behind"; exit 1; }
echo "The suites neither saw nor touched the running game."
