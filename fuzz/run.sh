#!/usr/bin/env bash
# Builds the fuzzers with clang into build-fuzz/ and runs them side by side.
# Usage: fuzz/run.sh [seconds per fuzzer, default 60] [jobs per fuzzer, default 1]
# Each fuzzer grows its corpus in build-fuzz/fuzz-runs/<fuzzer>/corpus from the seeds in
# fuzz/corpus/<fuzzer>; what crashes lands in build-fuzz/fuzz-runs/<fuzzer>/artifacts.
# Exit status 1 when any fuzzer found a crash, a leak, a timeout or ran out of memory.
set -euo pipefail

seconds=${1:-60}
jobs=${2:-1}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$source_dir/build-fuzz
runs_dir=$build_dir/fuzz-runs

# Each input's files are written to a fresh temporary directory; on a memory file system the
# table's flush to disk costs nothing.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    export TMPDIR=/dev/shm
fi

# The name of each fuzzer, then the longest input it is given: listings reach past the
# longest line of 32,750 characters, and tables hold some hundreds of records.
fuzzers=(listing_fuzzer:65545 table_fuzzer:65536 key_table_fuzzer:5)

"$source_dir/scripts/install-packages.sh" --fuzzers
cmake -S "$source_dir" -B "$build_dir" -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPRUNEWAY_FUZZ=ON >/dev/null
targets=()
for entry in "${fuzzers[@]}"; do
    targets+=("${entry%%:*}")
done
cmake --build "$build_dir" -j"$(nproc)" --target "${targets[@]}" >/dev/null

run_fuzzer() {
    local name=$1 longest=$2
    local run_dir=$runs_dir/$name
    mkdir -p "$run_dir/corpus" "$run_dir/artifacts"
    rm -f "$run_dir"/fuzz-*.log
    (cd "$run_dir" &&
        "$build_dir/bin/$name" -max_total_time="$seconds" -max_len="$longest" \
            -jobs="$jobs" -workers="$jobs" -timeout=10 -rss_limit_mb=2048 \
            -print_final_stats=1 -artifact_prefix="$run_dir/artifacts/" \
            "$run_dir/corpus" "$source_dir/fuzz/corpus/$name" >/dev/null 2>&1) || true
}

echo "Running ${targets[*]} for $seconds s each, $jobs job(s) each"
for entry in "${fuzzers[@]}"; do
    run_fuzzer "${entry%%:*}" "${entry##*:}" &
done
wait

found=0
for name in "${targets[@]}"; do
    run_dir=$runs_dir/$name
    for log in "$run_dir"/fuzz-*.log; do
        [ -e "$log" ] || continue
        last=$(grep -E '^#[0-9]+' "$log" | tail -n 1 || true)
        executions=$(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}' || true)
        echo "$name ($(basename "$log")): executions ${executions:-?}; last: ${last:-none}"
    done
    artifacts=$(find "$run_dir/artifacts" -type f | sort)
    if [ -n "$artifacts" ]; then
        found=1
        echo "$name found:"
        echo "$artifacts" | sed 's/^/    /'
    fi
done
[ "$found" -eq 0 ] && echo "No crash found."
exit "$found"
