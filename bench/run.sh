#!/usr/bin/env bash
# Times both programs as whole processes against cat of their input, side by side in one run:
# pruneway converting 999 listings of 1,000 and of 5,000 entries on a pseudo-terminal, and
# pairscan finding the dupes in tables of 1 M and of 5 M records, each on every core and on one,
# and pairscan writing the CSV and the JSON export of the 5 M records.
# Prints the times, the ratios to cat, the cores used and each program's peak resident memory.
# A baseline build directory, such as a build of an older commit, has its programs timed in the
# same runs.
# Usage: bench/run.sh [BUILD_DIRECTORY [BASELINE_BUILD_DIRECTORY]]
set -euo pipefail
build_directory=$(cd "${1:-build}" && pwd)
baseline_directory=${2:+$(cd "$2" && pwd)}
bench_directory=$(cd "$(dirname "$0")" && pwd)
pruneway=$build_directory/bin/pruneway
pairscan=$build_directory/bin/pairscan
areas=999
front_end_runs=5 # each run of the front end has some 7 s of fixed waits
timed_runs=5
export LC_ALL=C

. "$bench_directory/timing.sh"
enter_work_directory

row_format='%-56s %7s %9s %6s %6s  %s\n'
rows=()
conversion_seconds=()
finder_seconds=()

# add_row WORK CAT_SECONDS PROGRAM_SECONDS CORES RESIDENT
add_row() {
    rows+=("$(printf "$row_format" "$1" "$(printf %.3f "$2")" "$(printf %.3f "$3")" \
        "$(printf %.1f "$(calculate "$3 / $2")")" "$(printf %.1f "$4")" "$5")")
}

mebibytes() { printf '%.1f MiB' "$(calculate "$1 / 1024")"; }

# The first core that this script may run on.
first_core=$(sed -n 's/^Cpus_allowed_list:[[:space:]]*\([0-9]*\).*/\1/p' /proc/self/status)

# The front ends timed: this build's, and the baseline's when there is one.
front_ends=("$pruneway")
if [ -n "$baseline_directory" ]; then
    front_ends+=("$baseline_directory/bin/pruneway")
fi

# drive_front_end PROGRAM every|one: one run of the front end, on every core or on the first
# one alone; prints its result line.
drive_front_end() {
    local core_option=()
    if [ "$2" = one ]; then
        core_option=(--core "$first_core")
    fi
    python3 "$bench_directory/listings/drive_pruneway.py" "${core_option[@]}" "$1" "$areas" \
        conversion
    cat conversion
}

# measure_conversion ENTRIES: cat of the listings, then each front end converting them on
# every core and on one, their runs taken in turn; each run timed from the table's creation
# to its end mark.
measure_conversion() {
    local entries=$1 name=convert$1
    mkdir "$name" && cd "$name"
    "$build_directory/bin/generate_listing_set" "$areas" "$entries"
    local megabytes label run index cores where on_one seconds used resident_kib
    megabytes=$(calculate "$(du -cb dir* | tail -1 | cut -f1) / 1000000")
    label=$(printf 'convert %d x %d entries (%.0f MB)' "$areas" "$entries" "$megabytes")
    time_side_by_side "$name" "$timed_runs" -- 'cat dir*'
    for ((run = 1; run <= front_end_runs; ++run)); do
        for index in "${!front_ends[@]}"; do
            for cores in every one; do
                drive_front_end "${front_ends[index]}" $cores >>"conversions-$index-$cores"
            done
        done
    done
    for index in "${!front_ends[@]}"; do
        where=$([ "$index" = 0 ] || echo ', baseline')
        for cores in every one; do
            on_one=$([ $cores = every ] || echo ', one core')
            read -r seconds used resident_kib < <(medians "conversions-$index-$cores")
            add_row "$label$where$on_one" "$(timing "$name" 0 median)" "$seconds" "$used" \
                "$(mebibytes "$resident_kib")"
            if [ "$index-$cores" = 0-every ]; then
                conversion_seconds+=("$seconds")
            fi
        done
    done
    cd .. && rm -rf "$name"
}

# measure_finder RECORDS: cat of the table, then pairscan on it on every core and on one, and
# the baseline's pairscan the same way, all in one run.
measure_finder() {
    local records=$1 name=find$1
    mkdir "$name" && cd "$name"
    "$build_directory/bin/generate_directory_table" "$records"
    local table_bytes label programs=("$pairscan") commands=() index=1 program where
    table_bytes=$(stat -c %s BBS_DIRS.DBF)
    label=$(printf 'dupes in %d M records (%.0f MB table)' $((records / 1000000)) \
        "$(calculate "$table_bytes / 1000000")")
    if [ -n "$baseline_directory" ]; then
        programs+=("$baseline_directory/bin/pairscan")
    fi
    for program in "${programs[@]}"; do
        commands+=("$program PW7" "taskset -c $first_core $program PW7")
    done
    time_side_by_side "$name" "$timed_runs" -- 'cat BBS_DIRS.DBF' "${commands[@]}"
    for program in "${programs[@]}"; do
        where=$([ "$program" = "$pairscan" ] || echo ', baseline')
        add_finder_row "$label$where" "$name" $index "$program" "$table_bytes" "$records"
        add_finder_row "$label$where, one core" "$name" $((index + 1)) \
            "taskset -c $first_core $program" "$table_bytes" "$records"
        index=$((index + 2))
    done
    finder_seconds+=("$(timing "$name" 1 median)")
    cd .. && rm -rf "$name"
}

# resident_beside_table COMMAND TABLE_BYTES RECORDS: the peak resident memory of one run of the
# command, and what it holds beside the table, a record.
resident_beside_table() {
    local resident_kib beside_table
    resident_kib=$(/usr/bin/time -f %M $1 2>&1 >/dev/null | tail -1)
    beside_table=$(calculate "($resident_kib * 1024 - $2) / $3")
    printf '%s, the table + %.1f B a record' "$(mebibytes "$resident_kib")" "$beside_table"
}

# add_finder_row WORK NAME COMMAND_INDEX COMMAND TABLE_BYTES RECORDS: the row of one command
# that time_side_by_side timed into NAME.json, with the peak resident memory of one more run.
add_finder_row() {
    add_row "$1" "$(timing "$2" 0 median)" "$(timing "$2" "$3" median)" \
        "$(calculate "$(timing "$2" "$3" cpu) / $(timing "$2" "$3" mean)")" \
        "$(resident_beside_table "$4 PW7" "$5" "$6")"
}

# add_export_row WORK NAME CAT_INDEX RUN_INDEX BARE_INDEX COMMAND TABLE_BYTES RECORDS: the row of
# an export that time_side_by_side timed into NAME.json: its seconds are those of the run that
# writes it (RUN_INDEX) less those of the same run without it (BARE_INDEX), against cat of a
# file of its size (CAT_INDEX); with the peak resident memory of one more run.
add_export_row() {
    add_row "$1" "$(timing "$2" "$3" median)" \
        "$(calculate "$(timing "$2" "$4" median) - $(timing "$2" "$5" median)")" \
        "$(calculate "$(timing "$2" "$4" cpu) / $(timing "$2" "$4" mean)")" \
        "$(resident_beside_table "$6" "$7" "$8")"
}

# measure_exports RECORDS: cat copying files of the CSV's and the JSON's sizes, then pairscan
# without an export and with each of the two, and the baseline's pairscan the same way, all in
# one run.
measure_exports() {
    local records=$1 name=export$1
    mkdir "$name" && cd "$name"
    "$build_directory/bin/generate_directory_table" "$records"
    "$pairscan" PW7 --csv=BBS_SAMPLE.CSV --json=BBS_SAMPLE.JSN >/dev/null
    local table_bytes programs=("$pairscan") commands=() program where format label index=2 offset
    table_bytes=$(stat -c %s BBS_DIRS.DBF)
    commands=('cat BBS_SAMPLE.CSV >BBS_COPY.CSV' 'cat BBS_SAMPLE.JSN >BBS_COPY.JSN')
    if [ -n "$baseline_directory" ]; then
        programs+=("$baseline_directory/bin/pairscan")
    fi
    for program in "${programs[@]}"; do
        commands+=("$program PW7" "$program PW7 --csv=BBS_DUPES.CSV" "$program PW7 --json=BBS_DUPES.JSN")
    done
    time_side_by_side "$name" "$timed_runs" -- "${commands[@]}"
    for program in "${programs[@]}"; do
        where=$([ "$program" = "$pairscan" ] || echo ', baseline')
        for offset in 1 2; do
            format=$([ $offset = 1 ] && echo csv || echo json)
            label=$(printf '%s export of %d M records (%.0f MB)' "${format^^}" \
                $((records / 1000000)) "$(calculate "$(stat -c %s "sample.$format") / 1000000")")
            add_export_row "$label$where" "$name" $((offset - 1)) $((index + offset)) $index \
                "$program PW7 --$format=dupes.$format" "$table_bytes" "$records"
        done
        index=$((index + 3))
    done
    cd .. && rm -rf "$name"
}

measure_conversion 1000
measure_conversion 5000
measure_finder 1000000
measure_finder 5000000
measure_exports 5000000

printf '%d cores usable; files in the page cache of %s; times are medians\n' "$(nproc)" \
    "$(df --output=fstype . | tail -1)"
printf "$row_format" work 'cat s' 'program s' 'x cat' cores 'peak resident'
printf '%s\n' "${rows[@]}"
printf 'From 1 M to 5 M entries, 5 times the input, the conversion takes %.1f times as long and\n' \
    "$(calculate "${conversion_seconds[1]} / ${conversion_seconds[0]}")"
printf 'the dupe finder %.1f times. The conversion is timed inside the front end'"'"'s whole run, from\n' \
    "$(calculate "${finder_seconds[1]} / ${finder_seconds[0]}")"
printf 'the creation of its table to the end mark, without the fixed waits around it. An export is\n'
printf 'timed as the run of the dupe finder that writes it less the same run without it, against cat\n'
printf 'copying a file of its size.\n'
