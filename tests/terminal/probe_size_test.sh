#!/usr/bin/env bash
# A terminal smaller than 80 x 25 gets a message saying so instead of a broken screen; the
# screen comes back, centred, when the terminal grows.
# Usage: probe_size_test.sh TERMINAL_PROBE
probe=$1
. "$(dirname "$0")/tmux_harness.sh"

start_pane 60 20 "'$probe' screen"
wait_until "the size message" pane_shows_joined \
    "terminal_probe needs at least 80 x 25; this terminal is 60 x 20"
pane_shows "terminal probe" && fail "the screen is drawn on a terminal too small for it"

tmux_command resize-window -t test -x 80 -y 25
wait_for_text "terminal probe"
pane_shows "needs at least" && fail "the size message stays on a terminal big enough"
expect_format '#{cursor_x},#{cursor_y},#{cursor_flag}' "9,19,1" "cursor"

tmux_command resize-window -t test -x 79 -y 30
wait_for_text "terminal_probe needs at least 80 x 25; this terminal is 79 x 30"

tmux_command resize-window -t test -x 90 -y 27
expect_lines 2 2 "     terminal probe" "title centred after growing"
expect_format '#{cursor_x},#{cursor_y}' "14,20" "cursor centred after growing"
