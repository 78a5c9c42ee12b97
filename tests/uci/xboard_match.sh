#!/usr/bin/env bash
# tavrin-uci in a real GUI: a two-game XBoard match (match mode, under Xvfb) against
# Fairy-Max, with tavrin-uci as a UCI engine through PolyGlot and pondering on. The saved PGN
# must show two finished games (a result, ended by mate, stalemate or a drawing rule), none
# lost on time or by an illegal move or a lost engine, and tavrin-uci playing each colour once.
#   xboard_match.sh <tavrin-uci>
# Exits 77 (skipped) when xvfb-run, xauth, xboard, polyglot or fairymax is missing.
set -euo pipefail

uci=$(realpath "$1")
export PATH=$PATH:/usr/games
for tool in xvfb-run xauth xboard polyglot fairymax; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

work=$(mktemp -d /tmp/tavrin-xboard-XXXXXX)
trap 'rm -rf "$work"' EXIT
export HOME=$work  # XBoard keeps its settings file there
pgn=$work/games.pgn

fail() {
    echo "FAILED: $*" >&2
    mkdir -p /tmp/tavrin-xboard-failure
    cp "$work"/games.pgn "$work"/xboard.debug /tmp/tavrin-xboard-failure/ 2>/dev/null || true
    echo "PGN and XBoard's log in /tmp/tavrin-xboard-failure" >&2
    exit 1
}

# Fairy-Max 5.0b reads out of bounds on a command it does not know (XBoard's "computer" is
# one): whether that crashes it depends on where the system happens to map it. Without address
# randomisation it lives through the match.
opponent=fairymax
if setarch "$(uname -m)" -R true 2>/dev/null; then
    opponent="setarch $(uname -m) -R fairymax"
fi

# Four seconds a side and a tenth of a second a move: two games take well under two minutes.
(cd "$work" && timeout 150 xvfb-run -a xboard -fcp "$uci" -fUCI -fd "$work" -scp "$opponent" -sd "$work" \
    -mg 2 -tc 0:04 -inc 0.1 -ponder -sgf "$pgn" -xexit -debug -nameOfDebugFile "$work/xboard.debug" \
    >"$work/stdout.txt" 2>&1) || fail "XBoard did not finish the match: $(tail -3 "$work/stdout.txt")"
[ -s "$pgn" ] || fail "no PGN was saved"

games=$(grep -c '^\[Result ' "$pgn" || true)
[ "$games" -eq 2 ] || fail "$games games in the PGN instead of 2"
grep '^\[Result ' "$pgn" | grep -qv -E '"(1-0|0-1|1/2-1/2)"' && fail "a game without a result"
[ "$(grep -c '^\[White "Tavrin Chess' "$pgn")" -eq 1 ] || fail "tavrin-uci did not play White once"
[ "$(grep -c '^\[Black "Tavrin Chess' "$pgn")" -eq 1 ] || fail "tavrin-uci did not play Black once"

# How each game ended: the comment just before its result.
endings=$(tr '\n' ' ' <"$pgn" | grep -oE '\{[^{}]*\} *(1-0|0-1|1/2-1/2)' || true)
[ "$(printf '%s\n' "$endings" | grep -c .)" -eq 2 ] || fail "a game without its ending: $endings"
if printf '%s\n' "$endings" | grep -qi -E 'time|illegal|forfeit|abort|crash|disconnect|exit|terminat'; then
    fail "a game did not end normally: $endings"
fi
printf '%s\n' "$endings" | grep -qv -i -E 'mate|stalemate|repetition|50|fifty|insufficient|resign|draw' &&
    fail "an unexpected ending: $endings"
grep -qi 'illegal move' "$work/xboard.debug" && fail "XBoard's log names an illegal move"
echo "two games finished normally:"
printf '  %s\n' "$endings"
