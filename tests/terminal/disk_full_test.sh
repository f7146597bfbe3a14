#!/usr/bin/env bash
# A disk that fills up half-way through a run that deletes its listings: the run ends with
# "Disk full... Cannot continue", and no entry of a deleted listing is lost. The limit on
# the file size stands for the full disk. DISK_FULL_AREAS and DISK_FULL_ENTRIES choose the
# size of the listing set (200 x 200 by default).
# Usage: disk_full_test.sh PRUNEWAY LISTING_GENERATOR
pruneway=$1
generator=$2
areas=${DISK_FULL_AREAS:-200}
entries=${DISK_FULL_ENTRIES:-200}
checks="$(cd "$(dirname "$0")" && pwd)/run_checks.py"
. "$(dirname "$0")/tmux_harness.sh"

mkdir -p "$harness_work/originals" || fail "no work directory"
cd "$harness_work/originals" && "$generator" "$areas" "$entries" || fail "no listings made"
cd "$harness_work" && cp originals/dir* .
full_table_bytes=$((258 + 81 * areas * entries))

# The pane's shell counts the limit in blocks of 512 bytes.
start_pane 80 25 "ulimit -f $((full_table_bytes / 2 / 512)); '$pruneway'; echo exit=\$?"
answer_dirxx_questions "$areas" delete
harness_timeout_seconds=300 wait_for_text "exit=1"
pane_shows "Disk full... Cannot continue" || fail "no disk-full message"
/usr/bin/python3 "$checks" deleted originals || fail "entries of deleted listings lost"
[ -e "dir$areas" ] || fail "the last listing was deleted"
echo "PASS"
