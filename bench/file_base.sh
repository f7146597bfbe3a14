#!/usr/bin/env bash
# Times the whole check of a file base against its table and area map (40 areas, 20,000
# files, 2 GiB, a fifth of them copies under other names in other areas) side by side with
# jdupes -r -q and rdfind -dryrun true over the same directories, the page cache warm: their
# times, the ratios, and the check's peak resident memory beside its goal. Then, as root,
# each once more with a cold cache, the bytes read from the disk beside the time. The file
# base is made in a work directory and deleted at the end.
# Usage: bench/file_base.sh [BUILD_DIRECTORY]
set -euo pipefail
build_directory=$(cd "${1:-build}" && pwd)
bench_directory=$(cd "$(dirname "$0")" && pwd)
timed_runs=5
export LC_ALL=C

. "$bench_directory/timing.sh"
enter_work_directory

"$build_directory/bin/generate_file_base" base
cd base
directories=$(cut -f2 areas.txt | tr '\n' ' ')
files=$(find $directories -type f | wc -l)
table_bytes=$(stat -c %s BBS_DIRS.DBF)
first_core=$(sed -n 's/^Cpus_allowed_list:[[:space:]]*\([0-9]*\).*/\1/p' /proc/self/status)
check="$build_directory/bin/check_file_base areas.txt ../disk.csv"
check_on_one_core="taskset -c $first_core $build_directory/bin/check_file_base --threads=1 areas.txt ../disk.csv"
jdupes="jdupes -r -q $directories"
rdfind="rdfind -dryrun true $directories"
names=("the check, every core" "the check, one core" "jdupes -r -q" "rdfind -dryrun true")
commands=("$check" "$check_on_one_core" "$jdupes" "$rdfind")

time_side_by_side file_base "$timed_runs" -- "${commands[@]}"
check_seconds=$(timing file_base 0 median)
printf '%d cores usable; %d files, %.0f MiB in %d areas on %s; the page cache warm; medians\n' \
    "$(nproc)" "$files" "$(calculate "$(du -sb $directories | awk '{ total += $1 } END { print total }') / 1048576")" \
    "$(wc -l <areas.txt)" "$(df --output=fstype . | tail -1)"
printf '%-24s %9s %14s\n' work seconds 'check / it'
for index in "${!commands[@]}"; do
    seconds=$(timing file_base "$index" median)
    printf '%-24s %9.3f %14.2f\n' "${names[index]}" "$seconds" "$(calculate "$check_seconds / $seconds")"
done

resident_kib=$(/usr/bin/time -f %M $check 2>&1 >/dev/null | tail -1)
goal_bytes=$((table_bytes + 64 * 1048576 + 64 * files))
printf 'the check: peak resident %.1f MiB; goal: the table (%.1f MiB) + 64 MiB + 64 B a file = %.1f MiB\n' \
    "$(calculate "$resident_kib / 1024")" "$(calculate "$table_bytes / 1048576")" \
    "$(calculate "$goal_bytes / 1048576")"
$check

if [ -w /proc/sys/vm/drop_caches ]; then
    printf '%-24s %9s %14s\n' 'cold cache' seconds 'MiB read'
    for index in 0 2 3; do
        sync
        echo 3 >/proc/sys/vm/drop_caches
        read -r seconds blocks < <(/usr/bin/time -f '%e %I' ${commands[index]} 2>&1 >/dev/null | tail -1)
        printf '%-24s %9.3f %14.1f\n' "${names[index]}" "$seconds" "$(calculate "$blocks * 512 / 1048576")"
    done
else
    echo 'cold cache: not measured, as it takes root to drop the page cache'
fi
