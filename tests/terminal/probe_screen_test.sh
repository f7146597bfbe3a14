#!/usr/bin/env bash
# The text screen on a real terminal: every byte as its glyph, the PC colours, the cursor,
# the screen centred in a larger terminal, and the rows left on the operator's screen.
# Usage: probe_screen_test.sh TERMINAL_PROBE
probe=$1
. "$(dirname "$0")/tmux_harness.sh"

expected_glyph_rows=' ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼
 !"#$%&'"'"'()*+,-./0123456789:;<=>?
@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\]^_
`abcdefghijklmnopqrstuvwxyz{|}~⌂
ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒ
áíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐
└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀
αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■'$'\u00a0'

# Every byte on an 80 x 25 terminal: rows 3-10 of the screen (0xFF is a no-break space).
start_pane 80 25 "'$probe' screen"
expect_lines 3 10 "$expected_glyph_rows" "glyph rows"
expect_format '#{cursor_x},#{cursor_y},#{cursor_flag}' "9,19,1" "cursor"

# Sixteen colours as they are; on eight, bright foregrounds are bold.
expect_colour_codes WHITE-ON-BLUE 97 44
expect_colour_codes YELLOW-ON-RED 93 41
expect_colour_codes BLACK-ON-GREY 30 47
start_pane 80 25 "TERM=screen '$probe' screen"
expect_colour_codes WHITE-ON-BLUE 1 44
expect_colour_codes YELLOW-ON-RED 1 33 41
expect_colour_codes BLACK-ON-GREY 30 47

# Centred in a larger terminal: 10 columns and 3 rows of margin.
start_pane 100 31 "'$probe' screen"
expect_lines 4 4 "          terminal probe" "centred title"
expect_format '#{cursor_x},#{cursor_y}' "19,22" "centred cursor"

# The end leaves rows 1-3 where the cursor stood, trailing blanks cut, the prompt after them.
start_pane 80 25 "echo before; '$probe' screen; echo after"
wait_for_text "keys:"
type_keys q
expect_lines 1 5 "before
terminal probe

$(sed -n 1p <<<"$expected_glyph_rows")
after" "rows left on the operator's screen"
expect_format '#{alternate_on},#{cursor_flag}' "0,1" "screen given back"

# The row of colours left on the operator's screen keeps them, bright as bold on eight
# colours; the shell's text after it has the terminal's own colours again.
for term in xterm-256color screen; do
    start_pane 80 25 "echo before; TERM=$term '$probe' screen; echo after"
    wait_for_text "keys:"
    type_keys c
    wait_for_text after
    expect_format '#{alternate_on}' "0" "screen given back on $term"
    expect_lines 2 2 "WHITE-ON-BLUE YELLOW-ON-RED BLACK-ON-GREY" "row of colours on $term"
    if [ $term = screen ]; then
        expect_colour_codes WHITE-ON-BLUE 1 37 44
        expect_colour_codes YELLOW-ON-RED 1 33 41
    else
        expect_colour_codes WHITE-ON-BLUE 97 44
        expect_colour_codes YELLOW-ON-RED 93 41
    fi
    expect_colour_codes BLACK-ON-GREY 30 47
    if colour_codes_before after | grep -qvxE '0|39|49'; then
        fail "the text after the rows left is coloured on $term"
    fi
done
