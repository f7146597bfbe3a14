#!/usr/bin/env bash
# A disk that fills up half-way through a run that deletes its listings: the run ends with
# "Disk full... Cannot continue", the table and the system's reason below the screen as it
# stood, and no entry of a deleted listing is lost. The run kept to
# one core, where one thread converts the listings, leaves the same table, listings and
# screen as the run on every core. The limit on the file size stands for the full disk.
# DISK_FULL_AREAS and DISK_FULL_ENTRIES choose the size of the listing set (200 x 200 by
# default).
# Usage: disk_full_test.sh PRUNEWAY LISTING_GENERATOR
pruneway=$1
generator=$2
areas=${DISK_FULL_AREAS:-200}
entries=${DISK_FULL_ENTRIES:-200}
checks="$(cd "$(dirname "$0")" && pwd)/run_checks.py"
. "$(dirname "$0")/tmux_harness.sh"

mkdir -p "$harness_work/originals" || fail "no work directory"
cd "$harness_work/originals" && "$generator" "$areas" "$entries" || fail "no listings made"
cd "$harness_work" || fail "no work directory"
full_table_bytes=$((258 + 81 * areas * entries))

# run_until_full DIRECTORY [COMMAND...]: pruneway, started by the command (taskset, say), in
# a copy of the listings in the directory until the disk is full; the pane's text is kept in
# DIRECTORY.screen. The pane's shell counts the limit in blocks of 512 bytes.
run_until_full() {
    local directory=$1
    shift
    mkdir "$directory" && cp originals/dir* "$directory" || fail "no copy of the listings"
    start_pane 80 25 "cd '$directory'; ulimit -f $((full_table_bytes / 2 / 512)); $* '$pruneway'; echo exit=\$?"
    answer_dirxx_questions "$areas" delete
    harness_timeout_seconds=300 wait_for_text "exit=1"
    pane_shows "Disk full... Cannot continue" || fail "no disk-full message"
    expect_equal "$(pane_text | grep -B 1 '^exit=1' | head -n 1)" \
        "pruneway: BBS_DIRS.DBF: File too large" "the line below the screen"
    pane_text >"$directory.screen"
    (cd "$directory" && /usr/bin/python3 "$checks" deleted ../originals) ||
        fail "entries of deleted listings lost"
    [ -e "$directory/dir$areas" ] || fail "the last listing was deleted"
}

run_until_full every-core
run_until_full one-core taskset -c "$(first_allowed_core)"
cmp -s every-core/BBS_DIRS.DBF one-core/BBS_DIRS.DBF || fail "the tables differ"
expect_equal "$(ls every-core)" "$(ls one-core)" "the files left on one core"
expect_equal "$(cat every-core.screen)" "$(cat one-core.screen)" "the screen on one core"
echo "PASS"
