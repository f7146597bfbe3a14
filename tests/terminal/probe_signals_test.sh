#!/usr/bin/env bash
# Every way out gives the terminal back: after Ctrl+C, SIGTERM, SIGHUP, SIGQUIT and a crash
# the terminal's settings are those from before, the cursor is visible and the operator's
# own screen is shown again.
# Usage: probe_signals_test.sh TERMINAL_PROBE
probe=$1
. "$(dirname "$0")/tmux_harness.sh"

# The pane's script catches the signals itself so that it lives on to compare the settings.
script="trap : INT QUIT; stty -g > before; '$probe' screen; echo \"status \$?\"; stty -g > after; echo finished"

# expect_terminal_given_back HOW EXIT_STATUS
expect_terminal_given_back() {
    wait_for_text finished
    pane_shows "status $2" || fail "$1: the probe did not end with status $2"
    cmp -s "$harness_work/before" "$harness_work/after" ||
        fail "$1: stty -g was $(cat "$harness_work/before"), is $(cat "$harness_work/after")"
    expect_format '#{alternate_on},#{cursor_flag}' "0,1" "$1: screen and cursor"
}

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
