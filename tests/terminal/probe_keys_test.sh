#!/usr/bin/env bash
# Keys pressed on a real terminal arrive as their PC codes.
# Usage: probe_keys_test.sh TERMINAL_PROBE
probe=$1
. "$(dirname "$0")/tmux_harness.sh"

# expect_key_codes WHAT EXPECTED_CODES KEY...: the keys, typed after a clear, show the codes.
expect_key_codes() {
    local what=$1 expected=$2
    shift 2
    type_keys '~'
    wait_for_text "keys:"
    type_keys "$@"
    wait_until "the codes of $what" pane_shows "keys: $expected"
    expect_equal "$(pane_line 14)" "keys: $expected" "$what"
}

for terminal in tmux-256color screen; do
    start_pane 80 25 "TERM=$terminal '$probe' screen"
    wait_for_text "terminal probe"
    expect_key_codes "cursor keys on $terminal" "-71 -79 -82 -83 -75 -77 -72 -80" \
        Home End IC DC Left Right Up Down
    expect_key_codes "function keys on $terminal" "-59 -60 -67 -68 -73 -81" \
        F1 F2 F9 F10 PageUp PageDown
    expect_key_codes "control keys on $terminal" "8 8 13 13 13 9 27 1 5" \
        BSpace C-h Enter KPEnter C-j Tab Escape C-a C-e
done

# Typed characters become their code page 437 bytes; one outside it has no code.
expect_key_codes "typed characters" "120 130 225 176 -255 32" x é ß ░ € Space
