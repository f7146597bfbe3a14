#!/usr/bin/env bash
# Times pairscan on a generated table against cat of the table and against a coreutils
# pipeline that does the same work (records cut out, LC_ALL=C sort -s on the name, neighbours
# with equal names kept, lines written), side by side, and prints the ratios.
# Usage: bench/dupefinder/run.sh [BUILD_DIRECTORY [RECORDS]]
set -euo pipefail
build_directory=$(cd "${1:-build}" && pwd)
records=${2:-1000000}
export LC_ALL=C

. "$(dirname "$0")/../timing.sh"
enter_work_directory
"$build_directory/bin/generate_directory_table" "$records"
table_bytes=$(stat -c %s BBS_DIRS.DBF)

# The pipeline: the records as lines, sorted stably on the 8 name bytes behind the deletion
# flag, every line whose name its neighbour shares written out.
pipeline() {
    tail -c +258 BBS_DIRS.DBF | head -c $((records * 81)) | fold -b -w 81 |
        sort -s -t $'\001' -k1.2,1.9 | uniq -D -w 9 >pipeline.out
}

pairscan_run() {
    "$build_directory/bin/pairscan" PW7 >/dev/null
}

cat_seconds=$(best_of_three cat BBS_DIRS.DBF)
pipeline_seconds=$(best_of_three pipeline)
pairscan_seconds=$(best_of_three pairscan_run)
resident_kib=$(/usr/bin/time -f %M "$build_directory/bin/pairscan" PW7 2>&1 >/dev/null | tail -1)

printf 'table: %d records, %d bytes, %d cores, in %s\n' "$records" "$table_bytes" "$(nproc)" \
    "$(df --output=fstype . | tail -1)"
count_text=$("$build_directory/bin/pairscan" PW7 | tail -1)
suspect_lines=$(tr '\r' '\n' <BBS_DIRS.DUP | grep -c '^.\{8\}\.')
printf 'report: %s, %d suspect lines; the pipeline wrote %d lines\n' "$count_text" \
    "$suspect_lines" "$(wc -l <pipeline.out)"
printf '%-10s %8.3f s\n' cat "$cat_seconds" pipeline "$pipeline_seconds" pairscan "$pairscan_seconds"
printf 'pairscan against the pipeline: %.1f times as fast (target: at least 5)\n' \
    "$(calculate "$pipeline_seconds / $pairscan_seconds")"
printf 'pairscan against cat: %.1f times the time\n' \
    "$(calculate "$pairscan_seconds / $cat_seconds")"
printf 'pairscan memory: %d KiB resident at most, the table %d KiB\n' "$resident_kib" \
    $((table_bytes / 1024))
