#!/usr/bin/env bash
# Times both programs as whole processes against cat of their input, side by side in one run:
# pruneway converting 999 listings of 1,000 and of 5,000 entries on a pseudo-terminal, and
# pairscan finding the dupes in tables of 1 M and of 5 M records. Prints the times, the ratios
# to cat, the cores used and each program's peak resident memory.
# Usage: bench/run.sh [BUILD_DIRECTORY]
set -euo pipefail
build_directory=$(cd "${1:-build}" && pwd)
bench_directory=$(cd "$(dirname "$0")" && pwd)
pruneway=$build_directory/bin/pruneway
pairscan=$build_directory/bin/pairscan
driver="python3 $bench_directory/listings/drive_pruneway.py $pruneway"
areas=999
front_end_runs=3
finder_runs=5
export LC_ALL=C

. "$bench_directory/timing.sh"
enter_work_directory

row_format='%-38s %7s %9s %6s %6s  %s\n'
rows=()
conversion_seconds=()
finder_seconds=()

# add_row WORK CAT_SECONDS PROGRAM_SECONDS CORES RESIDENT
add_row() {
    rows+=("$(printf "$row_format" "$1" "$(printf %.3f "$2")" "$(printf %.3f "$3")" \
        "$(printf %.1f "$(calculate "$3 / $2")")" "$(printf %.1f "$4")" "$5")")
}

mebibytes() { printf '%.1f MiB' "$(calculate "$1 / 1024")"; }

# The front end on one listing of 11 entries: the fixed waits and the dialogue that every run
# has, and that the conversions are taken net of.
measure_fixed_part() {
    mkdir fixed && cd fixed
    "$build_directory/bin/generate_listing_set" 1 11
    time_side_by_side fixed "$front_end_runs" --prepare 'rm -f BBS_DIRS.*' -- "$driver 1"
    fixed_seconds=$(timing fixed 0 median)
    fixed_mean_seconds=$(timing fixed 0 mean)
    fixed_cpu_seconds=$(timing fixed 0 cpu)
    cd ..
}

# measure_conversion ENTRIES: cat of the listings, then the front end converting them.
measure_conversion() {
    local entries=$1 name=convert$1
    mkdir "$name" && cd "$name"
    "$build_directory/bin/generate_listing_set" "$areas" "$entries"
    local megabytes program_seconds cpu_seconds mean_seconds
    megabytes=$(calculate "$(du -cb dir* | tail -1 | cut -f1) / 1000000")
    time_side_by_side "$name" "$front_end_runs" --prepare 'rm -f BBS_DIRS.*' -- 'cat dir*' \
        "$driver $areas resident"
    program_seconds=$(calculate "$(timing "$name" 1 median) - $fixed_seconds")
    cpu_seconds=$(calculate "$(timing "$name" 1 cpu) - $fixed_cpu_seconds")
    mean_seconds=$(calculate "$(timing "$name" 1 mean) - $fixed_mean_seconds")
    add_row "$(printf 'convert %d x %d entries (%.0f MB)' "$areas" "$entries" "$megabytes")" \
        "$(timing "$name" 0 median)" "$program_seconds" \
        "$(calculate "$cpu_seconds / $mean_seconds")" "$(mebibytes "$(cat resident)")"
    conversion_seconds+=("$program_seconds")
    cd .. && rm -rf "$name"
}

# measure_finder RECORDS: cat of the table, then pairscan on it.
measure_finder() {
    local records=$1 name=find$1
    mkdir "$name" && cd "$name"
    "$build_directory/bin/generate_directory_table" "$records"
    local table_bytes resident_kib beside_table
    table_bytes=$(stat -c %s BBS_DIRS.DBF)
    time_side_by_side "$name" "$finder_runs" -- 'cat BBS_DIRS.DBF' "$pairscan PW7"
    resident_kib=$(/usr/bin/time -f %M "$pairscan" PW7 2>&1 >/dev/null | tail -1)
    beside_table=$(calculate "($resident_kib * 1024 - $table_bytes) / $records")
    add_row "$(printf 'dupes in %d M records (%.0f MB table)' $((records / 1000000)) \
        "$(calculate "$table_bytes / 1000000")")" "$(timing "$name" 0 median)" \
        "$(timing "$name" 1 median)" \
        "$(calculate "$(timing "$name" 1 cpu) / $(timing "$name" 1 mean)")" \
        "$(mebibytes "$resident_kib"), the table + $(printf %.1f "$beside_table") B a record"
    finder_seconds+=("$(timing "$name" 1 median)")
    cd .. && rm -rf "$name"
}

measure_fixed_part
measure_conversion 1000
measure_conversion 5000
measure_finder 1000000
measure_finder 5000000

printf '%d cores usable; files in the page cache of %s; times are medians\n' "$(nproc)" \
    "$(df --output=fstype . | tail -1)"
printf "$row_format" work 'cat s' 'program s' 'x cat' cores 'peak resident'
printf '%s\n' "${rows[@]}"
printf 'From 1 M to 5 M entries, 5 times the input, the conversion takes %.1f times as long, the\n' \
    "$(calculate "${conversion_seconds[1]} / ${conversion_seconds[0]}")"
printf 'dupe finder %.1f times. The conversion is the front end'"'"'s run less its fixed waits and\n' \
    "$(calculate "${finder_seconds[1]} / ${finder_seconds[0]}")"
printf 'dialogue, %.3f s, which a run on one listing of 11 entries takes.\n' "$fixed_seconds"
