#!/usr/bin/env bash
# pruneway on real terminals: without colours it prints only its refusal, and on standard error
# the hint at the batch run; on one that is too small it says what size it needs and how to go
# on; after Ctrl+C and SIGTERM the terminal is as it was.
# Usage: pruneway_terminal_test.sh PRUNEWAY
pruneway=$1
. "$(dirname "$0")/tmux_harness.sh"

script=$(given_back_script "'$pruneway'")

for no_colour in "TERM=vt100" "TERM=dumb" "NO_COLOR=1"; do
    start_pane 80 25 "$no_colour '$pruneway' 2>refusal.errors; echo finished; cat refusal.errors"
    expect_lines 1 3 "sorry----color monitors only
finished
Run pruneway --batch for a run without a colour screen." "the refusal with $no_colour"
    expect_format '#{alternate_on},#{cursor_flag}' "0,1" "the screen after the refusal"
done

start_pane 60 20 "$script"
expect_lines 1 2 "pruneway needs at least 80 x 25; this terminal is 60 x 20.
Make the terminal at least 80 x 25, or press Ctrl+C to stop." "the size message"
type_keys C-c
expect_terminal_given_back "Ctrl+C on the size message" 130

start_pane 80 25 "$script"
wait_for_text "(D/N/1) ? D"
type_keys C-c
expect_terminal_given_back "Ctrl+C" 130

start_pane 80 25 "$script"
wait_for_text "(D/N/1) ? D"
kill -s TERM "$(pane_program_pid)"
expect_terminal_given_back "SIGTERM" 143
