#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in an optimised build, once
# under AddressSanitizer and UndefinedBehaviorSanitizer, and the threaded suites once more
# under ThreadSanitizer. Last, the bench in a debug build that checks the whole position after
# every make and unmake, with the debug assertions on, must search the signature's node count.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh

jobs=$(( $(nproc) < 4 ? $(nproc) : 4 ))

# The notation tests compare against an independent notation library from the npm registry;
# without it that one check is skipped.
if command -v npm >/dev/null; then
    (cd tests/notation && npm ci --no-audit --no-fund --loglevel=error) ||
        echo "warning: npm ci failed; the notation reproducibility check will be skipped" >&2
fi
build() {  # build DIR TYPE SANITIZERS [CMAKE OPTION...] [--target TARGET]
    local dir=$1 type=$2 sanitize=$3 options=() target=()
    shift 3
    while (($#)); do
        if [[ $1 == --target ]]; then target=(--target "$2"); shift 2; else options+=("$1"); shift; fi
    done
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" -DTAVRIN_SANITIZE="$sanitize" \
        -DTAVRIN_RELEASE=OFF "${options[@]}" >/dev/null
    cmake --build "$dir" -j "$jobs" "${target[@]}"
}

build build RelWithDebInfo ""
ctest --test-dir build --output-on-failure --timeout 600 -j "$jobs"

build build-asan Debug "address,undefined"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure --timeout 600 -j "$jobs" -LE slow

build build-tsan RelWithDebInfo "thread"
TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build-tsan --output-on-failure --timeout 600 -j "$jobs" -L threaded

build build-check Debug "" -DTAVRIN_CHECK_POSITION=ON --target tavrin-uci
ctest --test-dir build-check --output-on-failure --timeout 900 -R '^BenchSignature$'
echo "All tests passed."
