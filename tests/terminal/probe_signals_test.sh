#!/usr/bin/env bash
# Every way out gives the terminal back: after Ctrl+C, SIGTERM, SIGHUP, SIGQUIT and a crash
# the terminal's settings are those from before, the cursor is visible and the operator's
# own screen is shown again.
# Usage: probe_signals_test.sh TERMINAL_PROBE
probe=$1
. "$(dirname "$0")/tmux_harness.sh"

script=$(given_back_script "'$probe' screen")

start_pane 80 25 "$script"
wait_for_text "terminal probe"
type_keys C-c
expect_terminal_given_back "Ctrl+C" 130

start_pane 80 25 "$script"
wait_for_text "terminal probe"
type_keys 'C-\'
expect_terminal_given_back "Ctrl+\\" 131

for signal in TERM HUP; do
    start_pane 80 25 "$script"
    wait_for_text "terminal probe"
    kill -s "$signal" "$(pane_program_pid)"
    expect_terminal_given_back "SIG$signal" $((128 + $(kill -l "$signal")))
done

start_pane 80 25 "$script"
wait_for_text "terminal probe"
type_keys '!'
expect_terminal_given_back "a crash" 134
