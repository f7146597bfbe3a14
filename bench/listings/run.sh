#!/usr/bin/env bash
# Times the conversion of a generated listing set against cat of the same files and against
# a mawk script that does the same fixed-column conversion, side by side, and prints the
# ratios. Usage: bench/listings/run.sh [BUILD_DIRECTORY [AREAS [ENTRIES]]]
set -euo pipefail
build_directory=$(cd "${1:-build}" && pwd)
areas=${2:-999}
entries=${3:-1000}
script_directory=$(cd "$(dirname "$0")" && pwd)
export LC_ALL=C

. "$script_directory/../timing.sh"
enter_work_directory
"$build_directory/bin/generate_listing_set" "$areas" "$entries"
listings=()
for ((area = 1; area <= areas; ++area)); do listings+=("dir$area"); done
set_bytes=$(cat "${listings[@]}" | wc -c)

cat_seconds=$(best_of_three cat "${listings[@]}")
mawk_seconds=$(best_of_three mawk -v out=BBS_DIRS.AWK -f "$script_directory/convert_listings.awk" \
    "${listings[@]}")
converter_seconds=$(best_of_three "$build_directory/bin/convert_listing_set" "$areas")
resident_kib=$("$build_directory/bin/convert_listing_set" "$areas" | sed 's/.*max_resident_kib //')

throughput() { calculate "$set_bytes / $1 / 1000000"; }
printf 'listing set: %d areas x %d entries, %d bytes, %d cores, in %s\n' "$areas" "$entries" \
    "$set_bytes" "$(nproc)" "$(df --output=fstype . | tail -1)"
for program in cat mawk converter; do
    seconds_name=${program}_seconds
    printf '%-10s %8.3f s %8.1f MB/s\n' "$program" "${!seconds_name}" \
        "$(throughput "${!seconds_name}")"
done
printf 'converter against mawk: %.1f times as fast (target: at least 5)\n' \
    "$(calculate "$mawk_seconds / $converter_seconds")"
printf 'converter against cat: %.1f times the time (target: at most 4)\n' \
    "$(calculate "$converter_seconds / $cat_seconds")"
printf 'converter memory: %d KiB resident at most\n' "$resident_kib"
