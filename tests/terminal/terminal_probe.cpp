// A small program on the real terminal for the terminal tests: it shows every glyph, some
// colours and the PC codes of the keys typed (~ clears them, q ends, c ends leaving the row of
// colours, ! crashes), and reports what it asks of the terminal.
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/terminal.h"
#include "platform/text_screen.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace {

constexpr int glyph_row = 3, colour_row = 12, key_row = 14;
constexpr std::uint8_t grey_on_black = 0x07;

void put_text(TextScreen& screen, int row, int column, std::string_view text,
              std::uint8_t attribute)
{
    for (char character : text)
        put_cell(screen, row, column++, static_cast<std::uint8_t>(character), attribute);
}

// Bytes 0-255 on eight rows of 32 from the glyph row on.
void put_every_byte(TextScreen& screen)
{
    for (int byte = 0; byte < 256; ++byte)
        put_cell(screen, glyph_row + byte / 32, 1 + byte % 32, static_cast<std::uint8_t>(byte),
                 grey_on_black);
}

void put_colours(TextScreen& screen)
{
    put_text(screen, colour_row, 1, "WHITE-ON-BLUE", attribute_of(15, 1));
    put_text(screen, colour_row, 15, "YELLOW-ON-RED", attribute_of(14, 4));
    put_text(screen, colour_row, 29, "BLACK-ON-GREY", attribute_of(0, 7));
}

// The codes of the keys typed since the row was last cleared, the latest at the end.
void show_key(TextScreen& screen, std::string& codes, KeyCode code)
{
    codes = code == '~' ? "" : codes + " " + std::to_string(code);
    for (int column = 1; column <= screen_columns; ++column)
        put_cell(screen, key_row, column, ' ', grey_on_black);
    put_text(screen, key_row, 1, "keys:" + codes, grey_on_black);
}

int show_screen()
{
    static TextScreen screen;
    fill_with_blanks(screen);
    put_text(screen, 1, 1, "terminal probe", grey_on_black);
    put_every_byte(screen);
    put_colours(screen);
    put_text(screen, key_row, 1, "keys:", grey_on_black);
    screen.cursor_row = 20;
    screen.cursor_column = 10;
    start_terminal(screen);
    Keyboard keyboard;
    std::string codes;
    for (;;) {
        KeyCode code = read_key(keyboard);
        if (code == 'q' || code == 'c') {
            int first_row = code == 'q' ? 1 : colour_row;
            end_terminal_showing_rows(first_row, code == 'q' ? glyph_row : colour_row);
            return EXIT_SUCCESS;
        }
        if (code == '!')
            std::abort();
        show_key(screen, codes, code);
    }
}

} // namespace

int main(int argument_count, char** arguments)
{
    std::string_view mode = argument_count > 1 ? arguments[1] : "";
    if (mode == "colour") {
        print_plain_line(terminal_shows_colour() ? "colour" : "no colour");
        return EXIT_SUCCESS;
    }
    if (mode == "start-row") {
        print_plain_line("start row " + std::to_string(ask_start_row()));
        return EXIT_SUCCESS;
    }
    if (mode == "screen")
        return show_screen();
    print_plain_line("usage: terminal_probe colour|start-row|screen");
    return EXIT_FAILURE;
}
