#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in an optimised build, once
# under AddressSanitizer and UndefinedBehaviorSanitizer, and the threaded suites once more
# under ThreadSanitizer.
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
build() {  # build DIR TYPE SANITIZERS
    cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE="$2" -DTAVRIN_SANITIZE="$3" -DTAVRIN_RELEASE=OFF >/dev/null
    cmake --build "$1" -j "$jobs"
}

build build RelWithDebInfo ""
ctest --test-dir build --output-on-failure --timeout 600 -j "$jobs"

build build-asan Debug "address,undefined"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure --timeout 600 -j "$jobs" -LE slow

build build-tsan RelWithDebInfo "thread"
TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build-tsan --output-on-failure --timeout 600 -j "$jobs" -L threaded
echo "All tests passed."
