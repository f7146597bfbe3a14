#!/usr/bin/env bash
# pruneway on real terminals: without colours it prints only its refusal; on one that is too
# small it says what size it needs; after Ctrl+C and SIGTERM the terminal is as it was.
# Usage: pruneway_terminal_test.sh PRUNEWAY
pruneway=$1
. "$(dirname "$0")/tmux_harness.sh"

# The pane's script catches the signals itself so that it lives on to compare the settings.
script="trap : INT; stty -g > before; '$pruneway'; echo \"status \$?\"; stty -g > after; echo finished"

for no_colour in "TERM=vt100" "NO_COLOR=1"; do
    start_pane 80 25 "$no_colour '$pruneway'; echo finished"
    expect_lines 1 2 "sorry----color monitors only
finished" "the refusal with $no_colour"
    expect_format '#{alternate_on},#{cursor_flag}' "0,1" "the screen after the refusal"
done

start_pane 60 20 "'$pruneway'"
wait_until "the size message" pane_shows_joined \
    "pruneway needs at least 80 x 25; this terminal is 60 x 20"

# expect_terminal_given_back HOW EXIT_STATUS
expect_terminal_given_back() {
    wait_for_text finished
    pane_shows "status $2" || fail "$1: pruneway did not end with status $2"
    cmp -s "$harness_work/before" "$harness_work/after" ||
        fail "$1: stty -g was $(cat "$harness_work/before"), is $(cat "$harness_work/after")"
    expect_format '#{alternate_on},#{cursor_flag}' "0,1" "$1: screen and cursor"
}

start_pane 80 25 "$script"
wait_for_text "(D/N/1) ? D"
type_keys C-c
expect_terminal_given_back "Ctrl+C" 130

start_pane 80 25 "$script"
wait_for_text "(D/N/1) ? D"
kill -s TERM "$(pane_program_pid)"
expect_terminal_given_back "SIGTERM" 143
