#!/usr/bin/env bash
# Builds the whole project for an ARM handheld with Debian's cross toolchain and runs the engine,
# notation, UCI, platform and headless game suites (those not labelled slow) under qemu-user; then
# a short perft, a short bench whose node count must equal this machine's own build's, and the
# same game saved on both machines, which must give the same bytes and load on the other side.
#   scripts/cross.sh ARCH      ARCH = arm64 | armhf; the build goes to build-ARCH/
# Ends with one summary line: "cross ARCH: N tests passed ...".
set -euo pipefail
cd "$(dirname "$0")/.."
arch=${1:-}
case $arch in
    arm64) emulator=qemu-aarch64 ;;
    armhf) emulator=qemu-arm ;;
    *) echo "usage: scripts/cross.sh arm64|armhf" >&2; exit 2 ;;
esac
bash scripts/cross_deps.sh "$arch"
jobs=$(( $(nproc) < 4 ? $(nproc) : 4 ))
start=$(date +%s)

dir=build-$arch
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=cmake/debian-cross.cmake \
    -DTAVRIN_CROSS_ARCH="$arch" >/dev/null
cmake --build "$dir" -j "$jobs"
! command -v file >/dev/null || file "$dir/bin/tavrin-chess" "$dir/bin/tavrin-uci"

# The window and process suites start other built programs (the demo, the drawing program)
# directly, which works only where binfmt_misc hands ARM programs to qemu; the script-driven
# tests (command line, real display) start the program itself. Everything else runs under qemu.
skip='WithoutADisplay|GameInARealWindow|FullScreenAndRotation|TheCommandLineIsChecked|AStoredValueThatIsAFifo'
skip+='|ACopyIsFoundOnlyOnItsOwnDisplay|TheSuitesPassBesideARunningGame|ASecondStartLeavesTheKeyboard'
skip+='|TheManualPagesMatchThePrograms|TheWindowCarriesItsDesktopClassAndIcon'
[ -e "/proc/sys/fs/binfmt_misc/$emulator" ] ||
    skip+='|ProcessTest\.|Bitmaps\.TheCommittedFilesAreWhatTheDrawingProgramWrites|ClearHashMakesTheNextSearchLikeAFreshProcess'
ctest --test-dir "$dir" --output-on-failure --timeout 600 -j "$jobs" -LE slow -E "$skip" | tee "$dir/ctest.log"
passed=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$dir/ctest.log")

run() { "$emulator" "$dir/bin/$1" "${@:2}"; }
perft=$(run tavrin-uci go perft 5 | sed -n 's/^Nodes searched: //p')
[ "$perft" = 4865609 ] || { echo "cross $arch: perft 5 of the initial position gave '$perft', not 4865609" >&2; exit 1; }

# This machine's own build (scripts/test.sh's, when there is one) for the comparisons.
native=${TAVRIN_NATIVE_BUILD:-build}
[ -f "$native/build.ninja" ] || cmake -S . -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$native" -j "$jobs" --target tavrin-uci tavrin_app_threaded_tests >/dev/null

# A short bench: the node count must be the same on both machines.
bench_arm=$(run tavrin-uci bench 6 | sed -n 's/^Nodes searched: //p')
bench_native=$("$native/bin/tavrin-uci" bench 6 | sed -n 's/^Nodes searched: //p')
[ -n "$bench_arm" ] && [ "$bench_arm" = "$bench_native" ] ||
    { echo "cross $arch: bench 6 searched '$bench_arm' nodes, this machine '$bench_native'" >&2; exit 1; }

# The same game saved here and there: the bytes must be equal, and each side loads the other's
# (the test leaves its own file in the folder and loads every file there).
exchange=$(mktemp -d)
trap 'rm -rf "$exchange"' EXIT
filter=--gtest_filter=SavedGameExchange.*
TAVRIN_SAVED_GAME_EXCHANGE=$exchange "$native/bin/tavrin_app_threaded_tests" "$filter" >/dev/null
TAVRIN_SAVED_GAME_EXCHANGE=$exchange run tavrin_app_threaded_tests "$filter" >/dev/null ||
    { echo "cross $arch: the saved games differ, or this machine's does not load there" >&2; exit 1; }
TAVRIN_SAVED_GAME_EXCHANGE=$exchange "$native/bin/tavrin_app_threaded_tests" "$filter" >/dev/null ||
    { echo "cross $arch: the $arch game does not load on this machine" >&2; exit 1; }
files=("$exchange"/*.bin)
[ ${#files[@]} = 2 ] && cmp "${files[@]}" ||
    { echo "cross $arch: expected two equal saved games, found: ${files[*]}" >&2; exit 1; }
saved="saved game of $(stat -c %s "${files[0]}") bytes identical from $(basename -s .bin "${files[0]}")"
saved+=" and $(basename -s .bin "${files[1]}"), each loads the other's"

echo "cross $arch: $passed tests passed under $emulator (all not labelled slow but: $skip);" \
    "perft 5 = $perft; bench 6 = $bench_arm nodes as on $(uname -m); $saved; $(( $(date +%s) - start )) s"
