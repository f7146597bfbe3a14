#!/usr/bin/env bash
# Without a copy of the dupe finder in the listing directory, the hand-off runs the pairscan
# installed beside pruneway: the same questions, and the summary counts its groups; nothing is
# renamed or left in the directory. With no pairscan beside pruneway either, the question
# window says so and the summary reports a failed dupe finder, status 1.
# Usage: installed_finder_test.sh PRUNEWAY PAIRSCAN LISTING_GENERATOR
pruneway=$1
pairscan=$2
generator=$3
checks="$(cd "$(dirname "$0")" && pwd)/run_checks.py"
. "$(dirname "$0")/tmux_harness.sh"

# pruneway and pairscan installed side by side; the listings elsewhere.
mkdir "$harness_work/bin" "$harness_work/listings" || fail "no folders"
cp "$pruneway" "$pairscan" "$harness_work/bin/" || fail "the programs could not be installed"
cd "$harness_work/listings" && "$generator" 3 20 || fail "no listings made"

start_pane 80 25 "cd listings; clear; ../bin/pruneway; echo exit=\$?"
answer_dirxx_questions 3 keep
answer_finder_questions f n
wait_for_text "exit=0"
groups=$(/usr/bin/python3 "$checks" report full) || fail "the report does not hold the groups"
expect_equal "$(pane_line 2)" " $groups dupe groups noted." "second summary line"
expect_equal "$(head -c 9 BBS_DIRS.DUP)" "Duplicate" "report start"
for left in pairscan.ovl pairscan.exe iname.fdx; do
    [ -e "$left" ] && fail "$left left in the listing directory"
done

# Nowhere to be found.
rm "$harness_work/bin/pairscan" BBS_DIRS.DUP
start_pane 80 25 "cd listings; clear; ../bin/pruneway; echo exit=\$?"
answer_dirxx_questions 3 keep
wait_for_text "PAIRSCAN.OVL not found."
pane_shows "The suspicious file list cannot be prepared." || fail "no second line"
wait_for_text "exit=1"
expect_equal "$(pane_line 2)" "Dupe finder failed - BBS_DIRS.DUP not written." \
    "second summary line without a finder"
[ -e BBS_DIRS.DUP ] && fail "a report is there"
echo "PASS"
