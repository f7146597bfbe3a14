#!/usr/bin/env bash
# How the dupe finder ended reaches the operator: a finder that fails makes the summary say
# so and the run end with status 1; a stored finder that cannot be started is stored back and
# the question window says why; SIGTERM to pruneway while a finder that never ends runs ends
# the finder, stores it back read-only and gives the terminal back.
# Usage: finder_end_test.sh PRUNEWAY PAIRSCAN LISTING_GENERATOR
pruneway=$1
pairscan=$2
generator=$3
. "$(dirname "$0")/tmux_harness.sh"

cd "$harness_work" && "$generator" 2 20 || fail "no listings made"

# Answers for DIRxx mode, dir1 and dir2, header H, delete N, then the finder's questions.
answer_up_to_the_finder() {
    answer_dirxx_questions 2 keep
    answer_finder_questions
}

# The real finder fails: its name index cannot be written where a directory holds the name.
cp "$pairscan" pairscan.ovl
mkdir iname.fdx
echo "an earlier report" >BBS_DIRS.DUP
start_pane 80 25 "clear; '$pruneway'; echo exit=\$?"
answer_up_to_the_finder
wait_for_text "exit="
expect_equal "$(pane_line 2)" "Dupe finder failed - BBS_DIRS.DUP not written." "second summary line"
pane_shows "exit=1" || fail "the run did not end with status 1"
[ -e BBS_DIRS.DUP ] && fail "a report is left"
[ -e pairscan.exe ] && fail "pairscan.exe left behind"
rmdir iname.fdx

# A stored finder that is no program to run.
printf 'no program' >pairscan.ovl
chmod 444 pairscan.ovl
start_pane 80 25 "clear; '$pruneway'; echo exit=\$?"
answer_up_to_the_finder
wait_for_text "exit=1"
reason_line=$(pane_text | grep -F "pairscan.ovl: Permission denied") || fail "no reason shown"
expect_equal "$(screen_columns 12 42 <<<"$reason_line")" "pairscan.ovl: Permission denied" \
    "the reason, inside the question window"
expect_equal "$(stat -c %A pairscan.ovl)" "-r--r--r--" "stored finder as it was"
expect_equal "$(cat pairscan.ovl)" "no program" "stored finder's bytes"
[ -e pairscan.exe ] && fail "pairscan.exe left behind"

# A finder that never ends and takes no signal but SIGKILL.
cat >pairscan.ovl <<'FINDER'
#!/bin/sh
trap '' INT TERM HUP
echo $$ >finder.pid
exec sleep 600
FINDER
chmod 555 pairscan.ovl
start_pane 80 25 "$(given_back_script "'$pruneway'")"
answer_up_to_the_finder
wait_until "the finder to run" test -s finder.pid
kill -s TERM "$(pane_program_pid)"
expect_terminal_given_back "SIGTERM while the finder runs" 143
kill -0 "$(cat finder.pid)" 2>/dev/null && fail "the finder still runs"
expect_equal "$(stat -c %A pairscan.ovl)" "-r-xr-xr-x" "stored finder, read-only again"
[ -e pairscan.exe ] && fail "pairscan.exe left behind"
echo "PASS"
