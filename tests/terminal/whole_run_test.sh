#!/usr/bin/env bash
# The operator's typical run on a real terminal: forty listings dir1 to dir40, START 1,
# END 40, header standard H, delete N, the dupe finder with short names and LaserJet codes;
# then the dupe finder alone (START 0) on the table it left, which leaves the screen as it
# stood, in its colours.
# Usage: whole_run_test.sh PRUNEWAY PAIRSCAN LISTING_GENERATOR
pruneway=$1
pairscan=$2
generator=$3
checks="$(cd "$(dirname "$0")" && pwd)/run_checks.py"
. "$(dirname "$0")/tmux_harness.sh"

cd "$harness_work" || fail "no work directory"
"$generator" 40 30 || fail "the listings could not be made"
cp "$pairscan" pairscan.ovl
chmod a-w pairscan.ovl
entries=$(cat dir* | tr -d '\r' | awk 'FNR > 0' | grep -c '^F[0-9]')

at_start_question "$pruneway"
type_keys Enter
wait_for_text "Which directory # to  END  with( 1 - 999)? "
type_keys 4 0 Enter
wait_for_text "(H/C/W)? H"
type_keys Enter
wait_for_text "Delete file listings after reading (y/n)? N"
type_keys Enter

# The red box: the last listing finished, then the question of the hand-off.
wait_for_text "Run the DUPE finder now (y/n)? Y"
box=$(pane_text | sed -n '15,20p' | screen_columns 12 65)
grep -q '^ 40 Area number 40 of the boa     FINISHED *$' <<<"$box" || fail "dir40 not finished"
grep -q "^        That's all!!! *$" <<<"$box" || fail "no That's all!!!"
type_keys Enter
wait_for_text "FULL name or SHORTened name (F/S) ? F"
type_keys BSpace s Enter
wait_for_text "LASERJET  or  NONE     (E/L/N)   ? E"
type_keys BSpace l Enter

# The dupe finder's count at its status position in the blue box.
wait_for_text " Suspects to BBS_DIRS.DUP"
count_text=$(pane_line 17 | screen_columns 23 65 | sed 's/ *$//')
groups=$(grep -o '^[0-9]*' <<<"$count_text")
expect_equal "$count_text" "$groups Suspects to BBS_DIRS.DUP" "count text"

# Dissolved back to the operator's screen: the summary where the cursor stood.
wait_for_text "exit=0"
expect_equal "$(pane_line 1)" " $entries file descriptions processed to BBS_dirs.dbf." \
    "first summary line"
expect_equal "$(pane_line 2)" " $groups dupe groups noted." "second summary line"
expect_equal "$(pane_format '#{alternate_on}')" "0" "the operator's own screen"
# In the colours of the blue box that the dupe finder ran in.
expect_colour_codes " $entries file descriptions processed to BBS_dirs.dbf." 97 44
expect_colour_codes " $groups dupe groups noted." 97 44

# The files: the table as dbfread reads it, the report against a grouping made here.
expect_equal "$(stat -c %s BBS_DIRS.DBF)" "$((258 + 81 * entries))" "table size"
/usr/bin/python3 "$checks" table $(for k in $(seq 1 40); do echo dir$k; done) ||
    fail "the table does not hold the listings"
expect_equal "$(/usr/bin/python3 "$checks" report short)" "$groups" "groups of the report"
expect_equal "$(head -c 9 BBS_DIRS.DUP)" "Duplicate" "report start"
expect_equal "$(tail -c 2 BBS_DIRS.DUP | od -An -tx1 | tr -d ' ')" "1b45" "LaserJet end code"
[ -e pairscan.exe ] && fail "pairscan.exe left behind"
[ -e iname.fdx ] && fail "iname.fdx left behind"
expect_equal "$(stat -c %A pairscan.ovl)" "-r-xr-xr-x" "stored finder, read-only, runnable"

# The dupe finder alone on the table of that run, which stays as it was.
table_before=$(md5sum BBS_DIRS.DBF)
at_start_question "$pruneway"
type_keys BSpace 0 Enter
answer_finder_questions f n
wait_for_text "exit=0"
full_groups=$(/usr/bin/python3 "$checks" report full) || fail "full-name report"
pane_shows "$full_groups Suspects to BBS_DIRS.DUP" || fail "no count on the screen left shown"
expect_colour_codes "╒══════════" 97 44
expect_colour_codes "$full_groups Suspects to BBS_DIRS.DUP" 44
expect_equal "$(md5sum BBS_DIRS.DBF)" "$table_before" "the earlier table"
expect_equal "$(head -c 32 BBS_DIRS.DUP)" "Duplicate suspects - generated  " "report without codes"
echo "PASS"
