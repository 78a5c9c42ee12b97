#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer, UndefinedBehaviorSanitizer) and runs
# each for SECONDS (default 60), one after the other, starting from the seeds of
# tests/fuzz/corpus/<target> and what earlier runs in this build found. Prints each target's
# executions and coverage; exits non-zero on any crash, sanitizer report, leak or timeout.
#   bash scripts/fuzz.sh [SECONDS]
# TAVRIN_FUZZ_TARGETS="fen uci" limits the run to some targets.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
bash scripts/deps.sh

build=build-fuzz
jobs=$(( $(nproc) < 4 ? $(nproc) : 4 ))
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DTAVRIN_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" >/dev/null
cmake --build "$build" -j "$jobs" --target fuzz_targets

targets=${TAVRIN_FUZZ_TARGETS:-"fen move_text uci saved_game bmp registry"}
failed=0
for target in $targets; do
    work=$build/fuzz/$target   # inputs found by the runs stay here, out of the repository
    mkdir -p "$work/corpus" "$work/findings"
    log=$work/last-run.log
    status=0
    dictionary=()
    [ -f "tests/fuzz/$target.dict" ] && dictionary=(-dict="tests/fuzz/$target.dict")
    ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 UBSAN_OPTIONS=print_stacktrace=1 \
        "$build/bin/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
        "${dictionary[@]}" -artifact_prefix="$work/findings/" -print_final_stats=1 \
        "$work/corpus" "tests/fuzz/corpus/$target" >"$log" 2>&1 || status=$?
    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    coverage=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$log" | tail -1 || true)
    printf '%-11s %10s executions (budget %ss), %s\n' "$target" "${executions:-?}" "$seconds" \
        "${coverage:-no coverage reported}"
    if [ "$status" -ne 0 ]; then
        echo "fuzz target $target FAILED (exit $status); the input is in $work/findings/, the log in $log:" >&2
        grep -E -A30 '==[0-9]+==ERROR|FUZZ CHECK FAILED|runtime error|ALARM|out-of-memory' "$log" | head -60 >&2 || tail -40 "$log" >&2
        failed=1
    fi
done
exit "$failed"
