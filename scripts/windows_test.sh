#!/usr/bin/env bash
# Builds the Windows programs (scripts/windows.sh) and tests them under Wine in Xvfb, against
# this machine's own build (TAVRIN_NATIVE_BUILD, default build/, made when missing):
#   - the test suites that build as Windows programs, each test in a process of its own as ctest
#     runs them on Linux;
#   - tavrin-uci.exe: bench signature, perft 5, command line and UCI sessions as on Linux
#     (tests/windows/uci_wine.sh), and a two-game XBoard match through PolyGlot
#     (tests/uci/xboard_match.sh);
#   - the game played with xdotool beside the Linux game (tests/windows/wine_game.sh);
#   - the installer and the uninstaller (tests/windows/installer.sh).
# Wine runs in a prefix of its own in a temporary folder. Ends with one summary line.
# Time on 2 cores from a fresh clone with an empty third-party cache, the native build made: about
# 5 minutes (fetching and building the libraries 1 min 50 s, the Windows build 1 min 20 s, the
# tests 2 min), plus installing MinGW-w64, Wine and NSIS on a new machine; with the cache, 3.5 min.
set -euo pipefail
cd "$(dirname "$0")/.."
start=$(date +%s)

# Suites that build as Windows programs, and the tests in them that cannot run there: the
# Stockfish comparisons start Debian's stockfish, a Linux program, from inside the test. Left
# out as in the sanitizer runs: the slow ones (uci_slow_tests, the hundred self-play games).
# Not built for Windows, because they test the Linux facilities themselves or drive processes
# with POSIX calls: the Linux registry store's suites (test_registry, saved_game_test, the
# threaded store test), the saved-game exchange between machines (uname), the file, process and
# instance suites (pwd.h, fork and waitpid, the Unix socket), the game record (pwd.h) and the
# fuzz seed replays; the Windows registry, files, record folder and instance finding are tested
# with the whole game instead (tests/windows/wine_game.sh, tests/windows/installer.sh).
suites=(engine_tests engine_perft_tests notation_tests uci_tests uci_thread_tests uci_large_page_tests
    search_tests search_uci_tests search_uci_analysis_tests search_allocation_tests search_tactics_tests
    search_selfplay_tests eval_tests eval_allocation_tests platform_tests)
# The game's suites share the user's registry (the saved game) under Wine: one test at a time.
serial_suites=(tavrin_app_tests tavrin_app_threaded_tests)
excluded='StockfishCompareTest.*:StockfishDivide.*:*HundredGames*'

if [ -z "${TAVRIN_WINDOWS_TEST_INSIDE:-}" ]; then
    bash scripts/windows.sh "${suites[@]}" "${serial_suites[@]}"
    native=${TAVRIN_NATIVE_BUILD:-build}
    [ -f "$native/build.ninja" ] || cmake -S . -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    jobs=$(( $(nproc) < 4 ? $(nproc) : 4 ))
    cmake --build "$native" -j "$jobs" --target tavrin-chess tavrin-uci tavrin_saved_game_from_fen >/dev/null
    export TAVRIN_WINDOWS_TEST_INSIDE=1 TAVRIN_NATIVE_BUILD=$native
    exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$@"
fi

native=$TAVRIN_NATIVE_BUILD
bin=build-windows/bin
tests_bin=build-windows/cmake/bin
jobs=$(( $(nproc) < 4 ? $(nproc) : 4 ))
WINEPREFIX=$(mktemp -d /tmp/tavrin-wine-XXXXXX)
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap 'wineserver -k 2>/dev/null || true; rm -rf "$WINEPREFIX"' EXIT
wineserver -p 60  # one server for all the short runs below
wineboot -i >/dev/null 2>&1
echo "Wine prefix ready after $(( $(date +%s) - start )) s"

# The suites, one process per test.
failed=0
total=0
list_tests() {  # list_tests SUITE...: "suite test" lines
    local suite
    for suite in "$@"; do
        wine "$tests_bin/$suite.exe" --gtest_list_tests --gtest_filter="-$excluded" 2>/dev/null | tr -d '\r' |
            awk -v s="$suite" '/^[^ ]/ { sub(/ *#.*/, ""); group = $0; next }
                               /^  / { sub(/^  /, ""); sub(/ *#.*/, ""); print s, group $0 }'
    done
}
list=$(mktemp)
serial_list=$(mktemp)
list_tests "${suites[@]}" >"$list"
list_tests "${serial_suites[@]}" >"$serial_list"
total=$(( $(wc -l <"$list") + $(wc -l <"$serial_list") ))
results=$(mktemp -d)
run_one() {  # run_one SUITE TEST: a failure leaves its output in RESULTS
    local log
    log=$(mktemp "$RESULTS/run-XXXXXX")
    # SDL's dummy drivers, as ctest runs the suites on Linux.
    if SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 600 wine "$TESTS_BIN/$1.exe" --gtest_filter="$2" \
        >"$log" 2>&1; then
        rm -f "$log"
    else
        { echo "$1 $2"; cat "$log"; } >"$log.failed" && rm -f "$log"
    fi
}
export -f run_one
export RESULTS=$results TESTS_BIN=$PWD/$tests_bin
xargs -P "$jobs" -L 1 bash -c 'run_one "$0" "$1"' <"$list"
xargs -P 1 -L 1 bash -c 'run_one "$0" "$1"' <"$serial_list"
for f in "$results"/*.failed; do
    [ -e "$f" ] || continue
    failed=$((failed + 1))
    echo "FAILED under Wine: $(head -1 "$f")" >&2
    tail -n +2 "$f" | tail -20 | sed 's/^/    /' >&2
done
rm -rf "$results" "$list" "$serial_list"
[ "$failed" = 0 ] || { echo "windows: $failed of $total tests failed under Wine" >&2; exit 1; }
echo "suites: $total tests passed under Wine ($(( ${#suites[@]} + ${#serial_suites[@]} )) suites, without $excluded)" \
    "at $(( $(date +%s) - start )) s"

signature=$(sed -n 's/^set(TAVRIN_BENCH_SIGNATURE \([0-9]*\)).*/\1/p' tests/search/CMakeLists.txt)
bash tests/windows/uci_wine.sh "$native/bin/tavrin-uci" "$bin/tavrin-uci.exe" "$signature"
echo "tavrin-uci.exe done at $(( $(date +%s) - start )) s"

# PolyGlot starts the engine as a command: Wine with the program.
engine=$(mktemp -d)/tavrin-uci-wine
printf '#!/bin/sh\nexec wine %q "$@"\n' "$(realpath "$bin/tavrin-uci.exe")" >"$engine"
chmod +x "$engine"
bash tests/uci/xboard_match.sh "$engine" || { rc=$?; [ $rc = 77 ] && echo "XBoard match skipped"; [ $rc = 77 ] || exit $rc; }
rm -rf "$(dirname "$engine")"
echo "XBoard match done at $(( $(date +%s) - start )) s"

bash tests/windows/wine_game.sh "$native/bin/tavrin-chess" "$bin/tavrin-chess.exe" "$native/bin/tavrin_saved_game_from_fen"
echo "game done at $(( $(date +%s) - start )) s"
bash tests/windows/installer.sh build-windows/tavrin-chess-*-win64-setup.exe
echo "windows: $total suite tests, tavrin-uci.exe, the XBoard match, the game and the installer passed under Wine;" \
    "$(( $(date +%s) - start )) s"
