#!/usr/bin/env bash
# The opening and the end of a run on a real terminal: the welcome lines of the title, then
# the summary on the operator's own screen at the row where the cursor stood, followed by
# the format-error lines of a names-mode run that met a file that is no listing, in the
# colours of that moment.
# Usage: title_and_summary_test.sh PRUNEWAY
pruneway=$1
examples="$(cd "$(dirname "$0")/../../examples" && pwd)"
. "$(dirname "$0")/tmux_harness.sh"

cd "$harness_work" || fail "no work directory"
cp "$examples/names/"* .

start_pane 80 25 "clear; printf 'one\ntwo\nthree\n'; '$pruneway'; echo exit=\$?"
wait_for_text "Welcome to the WOLKIN!"
expect_equal "$(pane_line 4 | screen_columns 11 66)" \
    "│    Welcome to the WOLKIN! file dupe chaser, seeker,  │" "first welcome line"
pane_shows "│        and maybe even finder (only by accident).     │" || fail "second line"
pane_shows "│    This program organizes the DIR's into a standard  │" || fail "third line"
pane_shows "│      format then puts the Dupes in BBS_DIRS.DUP.     │" || fail "fourth line"

wait_for_text "(D/N/1) ? D"
type_keys BSpace n Enter
wait_for_text "(H/C/W)? H"
type_keys Enter
wait_for_text "(y/n)? N"
type_keys Enter
decline_dupe_finder

wait_for_text "exit=0"
records=$(cat ARCHIVE.LST COMMS.LST GAMES.LST UTILS.LST | tr -d '\r' | grep -c '^[A-Z0-9]*\.[A-Z]')
expect_equal "$(pane_text | sed -n '1,8p')" "one
two
three
 $records file descriptions processed to BBS_dirs.dbf.
 0 dupe groups noted.
Files were encountered which were not of the correct format.
To process NAMES, this directory must be clear of unrelated files.
exit=0" "the operator's screen after the run"
# The dupe finder was declined: the summary and the lines after it keep the yellow on red of the
# conversion.
for line in " $records file descriptions processed to BBS_dirs.dbf." " 0 dupe groups noted." \
    "Files were encountered which were not of the correct format." \
    "To process NAMES, this directory must be clear of unrelated files."; do
    expect_colour_codes "$line" 93 41
done
[ -e LOGO.BIN ] || fail "the file that is no listing was deleted"
echo "PASS"
