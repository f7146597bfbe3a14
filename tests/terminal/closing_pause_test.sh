#!/usr/bin/env bash
# Ctrl+C in the closing pause, after the dupe finder has run: the pause ends as it does on a
# key, and the summary comes on the operator's screen; the run ends with status 0.
# Usage: closing_pause_test.sh PRUNEWAY PAIRSCAN
pruneway=$1
pairscan=$2
examples="$(cd "$(dirname "$0")/../../examples" && pwd)"
. "$(dirname "$0")/tmux_harness.sh"

cd "$harness_work" || fail "no work directory"
cp "$examples/dirs/"* .
cp "$pairscan" pairscan.ovl

start_pane 80 25 "clear; '$pruneway'; echo exit=\$?"
answer_dirxx_questions 13 keep
answer_finder_questions
wait_for_text " Suspects to BBS_DIRS.DUP"
# The finder stored back, the pause begins; it lasts five seconds.
wait_until "the finder stored back" test ! -e pairscan.exe
sleep 1
type_keys C-c
wait_for_text "exit="
expect_equal "$(pane_text | sed -n '1,3p')" " 66 file descriptions processed to BBS_dirs.dbf.
 5 dupe groups noted.
exit=0" "the operator's screen after Ctrl+C in the pause"
echo "PASS"
