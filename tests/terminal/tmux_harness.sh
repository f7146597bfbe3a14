# Drives a program in a private tmux server: start a pane, type into it, wait for text and
# read the screen back. Sourced by the terminal test scripts; a failure shows the pane and
# ends the script with 1. Without tmux the script is skipped (77).

if ! command -v tmux >/dev/null 2>&1; then
    echo "SKIP: tmux is not installed"
    exit 77
fi

harness_server="terminal-test-$$"
harness_work=$(mktemp -d)
# The private server's socket lives in the work directory, apart from every other tmux.
export TMUX_TMPDIR=$harness_work
harness_timeout_seconds=${TERMINAL_TEST_TIMEOUT_SECONDS:-20}
trap 'tmux -L "$harness_server" kill-server >/dev/null 2>&1; rm -rf "$harness_work"' EXIT

tmux_command() {
    tmux -L "$harness_server" -f /dev/null "$@"
}

# start_pane WIDTH HEIGHT SCRIPT: a new pane of that size running the shell script in the
# work directory, in UTF-8; the pane stays after the script ends. The server that the last
# session leaves may still be exiting, so the start is tried again for a while.
start_pane() {
    local width=$1 height=$2 script=$3 try
    tmux_command kill-session -t test >/dev/null 2>&1
    for try in 1 2 3 4 5 6 7 8 9 10; do
        tmux_command new-session -d -x "$width" -y "$height" -s test -c "$harness_work" \
            env LANG=C.UTF-8 LC_ALL=C.UTF-8 ASAN_OPTIONS=detect_leaks=0 \
            sh -c "$script; exec sleep 600" 2>/dev/null && return 0
        sleep 0.2
    done
    fail "tmux could not start a pane"
}

# at_start_question PRUNEWAY: pruneway in a cleared 80 x 25 pane that shows "exit=STATUS"
# after it, DIRxx mode taken with Enter; returns when the START question waits.
at_start_question() {
    start_pane 80 25 "clear; '$1'; echo exit=\$?"
    wait_for_text "(D/N/1) ? D"
    type_keys Enter
    wait_for_text "Which directory # to START with (1 - 500)? 1"
}

# answer_dirxx_questions END keep|delete: DIRxx mode from 1 to END in the H layout, the
# listings kept or deleted after reading.
answer_dirxx_questions() {
    wait_for_text "(D/N/1) ? D"
    type_keys Enter
    wait_for_text "START with (1 - 500)? 1"
    type_keys Enter
    wait_for_text "END  with( 1 - 999)? "
    type_keys $(grep -o . <<<"$1") Enter
    wait_for_text "(H/C/W)? H"
    type_keys Enter
    wait_for_text "(y/n)? N"
    if [ "$2" = delete ]; then type_keys BSpace y Enter; else type_keys Enter; fi
}

# answer_finder_questions [MATCH CODES]: Y to run the dupe finder, then the letters of the
# match and of the printer codes; the offered F and E (the default) are taken with Enter.
answer_finder_questions() {
    wait_for_text "Run the DUPE finder now (y/n)? Y"
    type_keys Enter
    wait_for_text "(F/S) ? F"
    if [ "${1:-f}" = f ]; then type_keys Enter; else type_keys BSpace "$1" Enter; fi
    wait_for_text "(E/L/N)   ? E"
    if [ "${2:-e}" = e ]; then type_keys Enter; else type_keys BSpace "$2" Enter; fi
}

# decline_dupe_finder: N to the hand-off's question; pruneway's pairscan is installed beside
# it, so the hand-off offers it in every directory.
decline_dupe_finder() {
    wait_for_text "Run the DUPE finder now (y/n)? Y"
    type_keys BSpace n Enter
}

# The first processor core that the tests may run on, for taskset.
first_allowed_core() {
    python3 -c 'import os; print(min(os.sched_getaffinity(0)))'
}

# The pane's lines, wrapped lines joined, trailing blanks cut.
pane_text() {
    tmux_command capture-pane -p -J -t test | sed 's/ *$//'
}

# The pane with its colours as SGR sequences.
pane_text_with_colours() {
    tmux_command capture-pane -p -e -t test
}

# The colours in which a text of the pane first begins, as SGR codes one a line: foreground,
# background (39 and 49 for the terminal's own), and 1 when bold. tmux writes a code only
# where the colours change, so every code before the text counts.
colour_codes_before() {
    pane_text_with_colours | TEXT=$1 perl -0777 -ne '
        my $at = index($_, $ENV{TEXT});
        exit if $at < 0;
        my ($foreground, $background, $bold) = (39, 49, 0);
        for my $codes (substr($_, 0, $at) =~ /\e\[([0-9;]*)m/g) {
            my @codes = split /;/, $codes eq "" ? "0" : $codes;
            while (defined(my $code = shift @codes)) {
                if ($code == 0) { ($foreground, $background, $bold) = (39, 49, 0) }
                elsif ($code == 1) { $bold = 1 }
                elsif ($code == 22) { $bold = 0 }
                elsif ($code == 38) { $foreground = join ";", 38, splice(@codes, 0, 2) }
                elsif ($code == 48) { $background = join ";", 48, splice(@codes, 0, 2) }
                elsif ($code =~ /^(3|9)[0-9]$/) { $foreground = $code }
                elsif ($code =~ /^(4|10)[0-9]$/) { $background = $code }
            }
        }
        print "$foreground\n$background\n", $bold ? "1\n" : "";'
}

# has_colour_codes WORD CODE...: the word is drawn with every one of the SGR codes.
has_colour_codes() {
    local word=$1 code codes
    shift
    codes=$(colour_codes_before "$word")
    for code in "$@"; do
        grep -qx "$code" <<<"$codes" || return 1
    done
}

# expect_colour_codes WORD CODE...: the word comes to be drawn with every one of the codes.
expect_colour_codes() {
    wait_until "$1 in SGR codes ${*:2} (has: $(colour_codes_before "$1" | tr '\n' ' '))" \
        has_colour_codes "$@"
}

# pane_format FORMAT: a tmux format of the pane, e.g. '#{cursor_flag}'.
pane_format() {
    tmux_command display-message -p -t test "$1"
}

# pane_line N: line N of the pane, counted from 1.
pane_line() {
    pane_text | sed -n "$1p"
}

type_keys() {
    tmux_command send-keys -t test "$@"
}

# The process the pane's script started in the foreground.
pane_program_pid() {
    ps -o pid= --ppid "$(pane_format '#{pane_pid}')" | tr -d ' ' | head -n 1
}

fail() {
    echo "FAIL: $*"
    echo "---- pane ----"
    pane_text 2>/dev/null
    echo "--------------"
    exit 1
}

# wait_until DESCRIPTION COMMAND...: polls the command until it succeeds, or fails the test.
wait_until() {
    local description=$1
    shift
    local deadline=$((SECONDS + harness_timeout_seconds))
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || fail "timed out waiting for $description"
        sleep 0.1
    done
}

# screen_columns FIRST LAST: those columns of every line on standard input, by character.
screen_columns() {
    perl -CS -ne 'chomp; print substr($_, '"$1"' - 1, '"$2 - $1"' + 1), "\n"'
}

pane_shows() {
    pane_text | grep -qF -- "$1"
}

# The pane's text as one line, for text that the program itself broke over lines.
pane_shows_joined() {
    pane_text | tr -d '\n' | grep -qF -- "$1"
}

wait_for_text() {
    wait_until "'$1' on the pane" pane_shows "$1"
}

# expect_equal ACTUAL EXPECTED WHAT
expect_equal() {
    [ "$1" = "$2" ] || fail "$3: expected '$2', got '$1'"
}

# A program's output reaches the pane in pieces; these wait for the whole of it.

# expect_lines FIRST LAST EXPECTED WHAT: lines FIRST-LAST of the pane become EXPECTED.
expect_lines() {
    local deadline=$((SECONDS + harness_timeout_seconds))
    until [ "$(pane_text | sed -n "$1,$2p")" = "$3" ]; do
        [ "$SECONDS" -lt "$deadline" ] ||
            expect_equal "$(pane_text | sed -n "$1,$2p")" "$3" "$4"
        sleep 0.1
    done
}

# expect_format FORMAT EXPECTED WHAT: the tmux format of the pane becomes EXPECTED.
expect_format() {
    local deadline=$((SECONDS + harness_timeout_seconds))
    until [ "$(pane_format "$1")" = "$2" ]; do
        [ "$SECONDS" -lt "$deadline" ] || expect_equal "$(pane_format "$1")" "$2" "$3"
        sleep 0.1
    done
}

# A pane script that runs a program and then compares the terminal's settings from before
# and after it. The script catches Ctrl+C and Ctrl+\ itself so that it lives on.
given_back_script() {
    echo "trap : INT QUIT; stty -g > before; $1; echo \"status \$?\"; stty -g > after; echo finished"
}

# expect_terminal_given_back HOW EXIT_STATUS: after the given_back_script's program ended, the
# settings are those from before, the cursor is visible and the alternate screen left.
expect_terminal_given_back() {
    wait_for_text finished
    pane_shows "status $2" || fail "$1: the program did not end with status $2"
    cmp -s "$harness_work/before" "$harness_work/after" ||
        fail "$1: stty -g was $(cat "$harness_work/before"), is $(cat "$harness_work/after")"
    expect_format '#{alternate_on},#{cursor_flag}' "0,1" "$1: screen and cursor"
}
