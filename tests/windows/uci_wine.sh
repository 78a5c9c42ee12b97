#!/usr/bin/env bash
# tavrin-uci.exe under Wine against the Linux tavrin-uci: the bench signature, perft 5 from the
# start, the command line (help, version, refusals with status 2), and UCI sessions fed as a GUI
# feeds them (each command waits for the answer it asks for), whose output must be the Linux
# engine's line for line, but for the measured time and speed.
#   uci_wine.sh <tavrin-uci> <tavrin-uci.exe> <bench signature>
# Needs a Wine prefix of its own ($WINEPREFIX).
set -euo pipefail
linux=$1
windows=$2
signature=$3
: "${WINEPREFIX:?needs a Wine prefix of its own}"
work=$(mktemp -d /tmp/tavrin-uci-wine-XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }
win() { wine "$windows" "$@" 2>"$work/stderr.txt" | tr -d '\r'; }

bench=$(win bench | sed -n 's/^Nodes searched: //p')
[ "$bench" = "$signature" ] || fail "bench: $bench nodes, not $signature"
echo "bench: Nodes searched: $bench"
perft=$(win go perft 5 | sed -n 's/^Nodes searched: //p')
[ "$perft" = 4865609 ] || fail "go perft 5: $perft, not 4865609"
echo "go perft 5: $perft"

# The command line: the same answers and exit status.
for args in "--help" "--version" "d" "eval" "go depth 5" "go nodes 3000" "--bogus" "go infinite" "bench 0"; do
    read -ra words <<<"$args"
    set +e
    "$linux" "${words[@]}" >"$work/linux.txt" 2>&1
    linux_status=$?
    wine "$windows" "${words[@]}" 2>&1 | tr -d '\r' >"$work/windows.txt"
    windows_status=${PIPESTATUS[0]}
    set -e
    [ "$linux_status" = "$windows_status" ] || fail "'$args': exit status $windows_status, on Linux $linux_status"
    sed -i -E 's/ (time|nps) [0-9]+//g' "$work/linux.txt" "$work/windows.txt"
    diff "$work/linux.txt" "$work/windows.txt" >/dev/null ||
        fail "'$args' answers otherwise: $(diff "$work/linux.txt" "$work/windows.txt" | head -5)"
done
echo "command line: the same answers and exit status as on Linux"

# session <engine...>: feeds $work/commands; after "uci", "isready" and "go" it waits for the
# answer (uciok, readyok, bestmove) before the next command, as a GUI does.
session() {
    coproc engine { "$@" 2>/dev/null; }
    local pid=$engine_PID in=${engine[1]} from=${engine[0]} line answer reply out=()
    while IFS= read -r line; do
        echo "$line" >&"$in"
        case $line in
            uci) answer=uciok ;;
            isready) answer=readyok ;;
            go\ perft*) answer="Nodes searched" ;;
            go*) answer=bestmove ;;
            *) continue ;;
        esac
        while IFS= read -r -t 60 reply <&"$from"; do
            reply=${reply%$'\r'}
            out+=("$reply")
            [[ $reply == "$answer"* ]] && break
        done
    done <"$work/commands"
    echo quit >&"$in"
    while IFS= read -r -t 10 reply <&"$from"; do out+=("${reply%$'\r'}"); done
    wait "$pid" 2>/dev/null || true
    printf '%s\n' "${out[@]}" | sed -E 's/ (time|nps|hashfull) [0-9]+//g'
}

cat >"$work/commands" <<'COMMANDS'
uci
setoption name Hash value 32
setoption name MultiPV value 2
isready
ucinewgame
position startpos moves e2e4 e7e5 g1f3
go depth 8
setoption name MultiPV value 1
position fen r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4
go depth 4
position fen 8/P7/8/8/8/8/k6K/8 w - - 0 1 moves a7a8q
go nodes 20000
go perft 3
setoption name Hash value 0
setoption name Nonsense value 1
position fen not-a-position
bogus command
isready
COMMANDS
session "$linux" >"$work/linux-session.txt"
session wine "$windows" >"$work/windows-session.txt"
grep -q '^bestmove h5f7' "$work/linux-session.txt" || fail "the Linux engine missed the mate: $(grep bestmove "$work/linux-session.txt")"
diff "$work/linux-session.txt" "$work/windows-session.txt" >"$work/diff.txt" ||
    fail "the UCI session differs from Linux: $(head -20 "$work/diff.txt")"
echo "UCI session: $(wc -l <"$work/windows-session.txt") lines, as on Linux"
