#!/usr/bin/env bash
# The setup questions answered with real key presses: Home, Ins, Del, Backspace, Esc and the
# cursor keys reach the answer fields as the PC's keys, and every field and answer stands
# where the questions put it.
# Usage: questions_test.sh PRUNEWAY
pruneway=$1
examples="$(cd "$(dirname "$0")/../../examples" && pwd)"
. "$(dirname "$0")/tmux_harness.sh"

cd "$harness_work" || fail "no work directory"
cp "$examples/one-file/pcbfiles.lst" .

# expect_field ROW TEXT CURSOR_COLUMN: the question window's row ends in TEXT and the cursor
# stands at the screen column (both counted from 1).
expect_field() {
    wait_until "'$2' on row $1" sh -c "tmux -L '$harness_server' capture-pane -p -t test |
        sed -n '$1p' | grep -qF -- '$2'"
    expect_equal "$(pane_format '#{cursor_y},#{cursor_x}')" "$(($1 - 1)),$(($3 - 1))" \
        "cursor for '$2'"
}

start_pane 80 25 "'$pruneway'; echo exit=\$?"
expect_field 18 "all dirs in 1 file   (D/N/1) ? D " 44
# Home, then 1 in insert mode: the 1 goes in and the D drops off the one-place field.
type_keys Home
expect_field 18 "(D/N/1) ? D " 43
type_keys 1
expect_field 18 "(D/N/1) ? 1 " 44
type_keys Enter

# The file name: Home and x insert before the default; Esc closes the field with the default
# (the run converts pcbfiles.lst).
expect_field 17 "What is the file name of the 1 file ? pcbfiles.lst" 62
type_keys Home x
expect_field 17 "What is the file name of the 1 file ? xpcbfiles.ls" 51
type_keys Right Right DC
expect_field 17 "What is the file name of the 1 file ? xpcfiles.ls " 53
type_keys Escape

# The custom header layout, edited with Backspace, Ins (overwrite) and Del.
expect_field 18 "cHannel1 - Custom - Wolkin!   (H/C/W)? H" 52
type_keys BSpace c Enter
expect_field 16 "contains the first actual file name ? 12" 52
type_keys BSpace BSpace 1 1 Enter
expect_field 17 "Which line includes the directory name ? 3" 54
type_keys Home IC 3 Enter
expect_field 18 "What is the left column of the directory NAME ? 20" 62
type_keys Home DC
expect_field 18 "What is the left column of the directory NAME ? 0 " 60
type_keys 2 Enter
expect_field 19 "What is the left column of the directory NUMBER ?  0" 64
type_keys Enter

expect_field 18 "Delete file listings after reading (y/n)? N" 55
type_keys Left y
expect_field 18 "Delete file listings after reading (y/n)? y" 55
type_keys BSpace n Enter

# The one-file listing with the layout 11, 3, 20, 0: the ruler on line 11 of each section
# becomes a record too. The dupe finder is declined.
decline_dupe_finder
wait_for_text "exit=0"
[ -e pcbfiles.lst ] || fail "the listing was deleted with the answer n"
[ "$(stat -c %s BBS_DIRS.DBF)" -gt 258 ] || fail "pcbfiles.lst was not converted"
echo "PASS"
