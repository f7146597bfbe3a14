#!/usr/bin/env bash
# Listings as boards kept them, converted on a real terminal with the custom header layout
# 13, 10, 30, 0 typed through the questions: every record names the area that line 10 of its
# listing gives; the same listing saved with LF line ends gives the same table; a program file
# without CR still gives READ ERRORS; NUL bytes give records without NUL.
# Usage: board_listings_test.sh PRUNEWAY
pruneway=$1
examples="$(cd "$(dirname "$0")/../../examples" && pwd)"
checks="$(cd "$(dirname "$0")" && pwd)/run_checks.py"
. "$(dirname "$0")/tmux_harness.sh"

cd "$harness_work" || fail "no work directory"

# start_conversion END: pruneway on dir1 to dirEND, the layout typed key by key into its
# questions.
start_conversion() {
    at_start_question "$pruneway"
    type_keys Enter
    wait_for_text "Which directory # to  END  with( 1 - 999)? "
    type_keys "$1" Enter
    wait_for_text "(H/C/W)? H"
    type_keys BSpace c Enter
    wait_for_text "contains the first actual file name ? 12"
    type_keys BSpace BSpace 1 3
    wait_for_text "contains the first actual file name ? 13"
    type_keys Enter
    # After a first entry line of two digits the name-line field has two places.
    wait_for_text "Which line includes the directory name ? 3"
    type_keys BSpace 1 0
    wait_for_text "Which line includes the directory name ? 10"
    type_keys Enter
    wait_for_text "What is the left column of the directory NAME ? 20"
    type_keys BSpace BSpace 3 0 Enter
    wait_for_text "What is the left column of the directory NUMBER ?  0"
    type_keys Enter
    wait_for_text "(y/n)? N"
    type_keys Enter
}

convert() {
    start_conversion "$1"
    wait_for_text "exit="
}

# The first listing alone, with DOS line ends: too few records for the dupe finder, so the
# summary keeps the yellow on red of the conversion.
cp "$examples/boards/DIR1" dir1
convert 1
pane_shows "exit=0" || fail "the run of dir1 did not end with 0"
records=$(/usr/bin/python3 "$checks" areas 13 10 30 dir1) || fail "dir1: $records"
expect_equal "$records" "table: 8 records as listed, each with its area name" "dir1"
expect_colour_codes " 8 file descriptions processed to BBS_dirs.dbf." 93 41
cp BBS_DIRS.DBF dos.dbf

# The same listing saved on Linux: LF line ends.
tr -d '\r' <"$examples/boards/DIR1" >dir1
convert 1
cmp -s dos.dbf BBS_DIRS.DBF || fail "dir1 with LF line ends gives another table"

# The example set: DIR2 with LF line ends, DIR3 with NUL bytes, and as dir4 a file that is
# no text, without any CR but with LF bytes.
cp "$examples/boards/DIR1" dir1
cp "$examples/boards/DIR2" dir2
cp "$examples/boards/DIR3" dir3
cp "$examples/names/LOGO.BIN" dir4
start_conversion 4
wait_for_text "READ ERRORS in dir4  not a valid DIR"
decline_dupe_finder
wait_for_text "exit=0"
pane_shows "Files were encountered which were not of the correct format." ||
    fail "no format-error lines"
records=$(/usr/bin/python3 "$checks" areas 13 10 30 dir1 dir2 dir3) || fail "set: $records"
expect_equal "$records" "table: 17 records as listed, each with its area name" "example set"
echo "PASS"
