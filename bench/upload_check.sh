#!/usr/bin/env bash
# Times the check of one uploaded name against a table of 1,000,000 records, as a board's
# upload event runs it, in full and in short names, side by side with cat of the table; the
# goal is at most 50 ms a check. The table is made by the dupe finder benchmark's generator
# in a work directory and deleted at the end.
# Usage: bench/upload_check.sh [BUILD_DIRECTORY]
set -euo pipefail
build_directory=$(cd "${1:-build}" && pwd)
bench_directory=$(cd "$(dirname "$0")" && pwd)
pairscan=$build_directory/bin/pairscan
records=1000000
goal_milliseconds=50
timed_runs=20
export LC_ALL=C

. "$bench_directory/timing.sh"
enter_work_directory

"$build_directory/bin/generate_directory_table" "$records"
# The first name of the table that begins with a letter, so that the check prints its records.
name=$(python3 -c '
import sys
table = open("BBS_DIRS.DBF", "rb").read()
names = (table[start + 1:start + 9] for start in range(257, len(table) - 81, 81))
print(next(name for name in names if name[:1].isalpha()).decode().strip() + ".ZIP")
')
names=("cat of the table" "check of $name, full names" "check of $name, short names")
commands=("cat BBS_DIRS.DBF" "$pairscan --check $name" "$pairscan --check $name --match=short")
time_side_by_side upload_check "$timed_runs" -N -i -- "${commands[@]}"

printf '%d cores usable; a table of %d records (%.0f MB) in the page cache of %s; medians\n' \
    "$(nproc)" "$records" "$(calculate "$(stat -c %s BBS_DIRS.DBF) / 1000000")" \
    "$(df --output=fstype . | tail -1)"
printf '%-44s %9s %8s\n' work ms 'x cat'
cat_seconds=$(timing upload_check 0 median)
for index in "${!commands[@]}"; do
    seconds=$(timing upload_check "$index" median)
    printf '%-44s %9.1f %8.2f\n' "${names[index]}" "$(calculate "$seconds * 1000")" \
        "$(calculate "$seconds / $cat_seconds")"
done
printf 'The goal: one check in at most %d ms.\n' "$goal_milliseconds"
