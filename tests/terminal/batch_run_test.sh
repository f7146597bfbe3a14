#!/usr/bin/env bash
# The batch run against the run on the screen: the example listing sets converted once through
# the questions on a real terminal and once by pruneway --batch with the same answers, in a
# session of its own without a terminal and with standard input from /dev/null. Both leave
# the same BBS_DIRS.DBF and BBS_DIRS.DUP, byte for byte, the same listings, and the same
# summary lines.
# Usage: batch_run_test.sh PRUNEWAY PAIRSCAN
pruneway=$1
pairscan=$2
examples="$(cd "$(dirname "$0")/../../examples" && pwd)"
. "$(dirname "$0")/tmux_harness.sh"

# lay_out SET DIRECTORY: the example set and the stored dupe finder in a directory of its own.
lay_out() {
    mkdir -p "$harness_work/$2" && cp "$examples/$1/"* "$harness_work/$2/" &&
        cp "$pairscan" "$harness_work/$2/pairscan.ovl" || fail "$2 not laid out"
}

# on_screen DIRECTORY: pruneway in the directory, on a pane that shows "exit=STATUS" after it.
on_screen() {
    start_pane 80 25 "cd '$harness_work/$1'; clear; '$pruneway'; echo exit=\$?"
}

# answer STEP...: the answers typed one question after the other, each step the text that
# its question waits with and then its keys, as "TEXT|KEY KEY ..."; then the run's end.
answer() {
    local step
    for step in "$@"; do
        wait_for_text "${step%%|*}"
        # shellcheck disable=SC2086
        type_keys ${step#*|}
    done
    wait_for_text "exit="
    pane_shows "exit=0" || fail "the run on the screen did not end with 0"
}

# in_batch DIRECTORY OPTION...: pruneway --batch there, as a scheduled job starts it; its
# output beside the directory, as DIRECTORY.out and DIRECTORY.err.
in_batch() {
    local directory=$1
    shift
    (cd "$harness_work/$directory" &&
        setsid "$pruneway" --batch "$@" </dev/null >../"$directory.out" 2>../"$directory.err") ||
        fail "$directory: the batch run ended with $?: $(cat "$harness_work/$directory.err")"
}

# same_files SCREEN BATCH: the two directories hold the same files with the same bytes, and
# the screen shows the batch run's summary lines.
same_files() {
    local screen=$harness_work/$1 batch=$harness_work/$2 name summary
    expect_equal "$(cd "$batch" && ls)" "$(cd "$screen" && ls)" "$2: files"
    for name in $(cd "$screen" && ls); do
        cmp -s "$screen/$name" "$batch/$name" || fail "$2: $name differs from the screen's"
    done
    summary=$(grep -E 'file descriptions processed|dupe groups noted|correct format|NAMES,' \
        "$batch.out")
    expect_equal "$(pane_text | grep -F -f <(echo "$summary"))" "$summary" "$2: summary lines"
}

# DIRxx mode, START 1, END 13, header H, keep the listings; the dupe finder with short names
# and LaserJet codes.
lay_out dirs dirs-screen
lay_out dirs dirs-batch
on_screen dirs-screen
answer_dirxx_questions 13 keep
answer "Run the DUPE finder now (y/n)? Y|Enter" "(F/S) ? F|BSpace s Enter" \
    "(E/L/N)   ? E|BSpace l Enter"
in_batch dirs-batch --end=13 --match=short --codes=laserjet
same_files dirs-screen dirs-batch
[ -s "$harness_work/dirs-batch/BBS_DIRS.DUP" ] || fail "dirs: no report"

# Names mode, deleting the listings; the file that is no listing stays, and the format-error
# lines follow the summary. The dupe finder with the offered full names and Epson codes.
lay_out names names-screen
lay_out names names-batch
on_screen names-screen
answer "(D/N/1) ? D|BSpace n Enter" "(H/C/W)? H|Enter" \
    "(y/n)? N|BSpace y Enter" "Run the DUPE finder now (y/n)? Y|Enter" "(F/S) ? F|Enter" \
    "(E/L/N)   ? E|Enter"
in_batch names-batch --naming=names --delete --codes=epson
same_files names-screen names-batch
[ -e "$harness_work/names-batch/LOGO.BIN" ] || fail "names: LOGO.BIN was deleted"

# The boards' own layout, asked through the custom questions; the dupe finder without codes.
lay_out boards boards-screen
lay_out boards boards-batch
on_screen boards-screen
answer "(D/N/1) ? D|Enter" "(1 - 500)? 1|Enter" "- 999)? |3 Enter" \
    "(H/C/W)? H|BSpace c Enter" "file name ? 12|BSpace BSpace 1 3 Enter" \
    "directory name ? 3|BSpace 1 0 Enter" "directory NAME ? 20|BSpace BSpace 3 0 Enter" \
    "directory NUMBER ?  0|Enter" "(y/n)? N|Enter" "Run the DUPE finder now (y/n)? Y|Enter" \
    "(F/S) ? F|Enter" "(E/L/N)   ? E|BSpace n Enter"
in_batch boards-batch --header=13,10,30,0
same_files boards-screen boards-batch
echo "PASS"
