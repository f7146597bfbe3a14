#!/usr/bin/env bash
# The start row is the terminal cursor's row, asked of the terminal; a row beyond 25 counts
# as 25, and without a terminal to ask it is the bottom row.
# Usage: probe_start_row_test.sh TERMINAL_PROBE
probe=$1
. "$(dirname "$0")/tmux_harness.sh"

start_pane 80 25 "printf 'one\ntwo\n'; '$probe' start-row"
expect_lines 3 3 "start row 3" "start row below two lines"

start_pane 80 40 "seq 30; '$probe' start-row"
expect_lines 31 31 "start row 25" "start row on a tall terminal"

start_pane 80 25 "setsid '$probe' start-row < /dev/null"
expect_lines 1 1 "start row 25" "start row without a terminal"
