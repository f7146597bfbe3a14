/*
 * Writes the dupe finder's texts into a text screen and, unless that screen is shared with the
 * front end, passes them on to a stream. Each text goes into the cells first, and the status row
 * sent to a terminal or pipe is read back from those cells, so texts written at different columns
 * appear together. The line field tracks what the terminal's current line holds and decides where
 * line breaks are needed. A display starts with one of the three status_ constructors, which
 * remember the cursor, and ends with finish_status_output, which puts it back.
 */
#include "dupefinder/status_display.h"

#include "platform/code_page_437.h"
#include "platform/screen_printing.h"

#include <cerrno>
#include <string>
#include <utility>

namespace {
// The terminal is shown a suspect name at most this often, like a frame of the front end.
constexpr std::chrono::milliseconds name_showing_interval{33};

void write_cells(TextScreen& screen, int row, int column, std::string_view text,
                 std::uint8_t attribute)
{
    // A cell is two bytes, the character and then its attribute. The bound is the end of the
    // screen, not of the row, so a text too long for the row is not cut there.
    for (int offset = cell_offset(row, column);
         !text.empty() && offset + 1 < static_cast<int>(screen.cells.size()); offset += 2) {
        screen.cells[offset] = static_cast<std::uint8_t>(text.front());
        screen.cells[offset + 1] = attribute;
        text.remove_prefix(1);
    }
}

// Lines at the cursor wrap and scroll on the whole screen; a scroll brings in a plain row.
PrintArea line_print_area(const StatusDisplay& display)
{
    return {full_screen_window, display.attribute, plain_attribute};
}

// The status row from the status position on, trailing blanks cut, every byte as the glyph
// the PC shows for it, so that none reaches a terminal as a control code.
std::string status_row_text(const TextScreen& screen)
{
    std::string text;
    for (int column = status_position.column; column <= screen_columns; ++column)
        text.push_back(static_cast<char>(character_at(screen, status_position.row, column)));
    // For a row of blanks the search gives npos, and npos + 1 wraps to 0, so the whole text is
    // erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return glyphs_in_utf8(text);
}

void remember_start_cursor(StatusDisplay& display)
{
    const TextScreen& screen = status_screen(display);
    display.start_cursor_visible = screen.cursor_visible;
    display.start_cursor_top_line = screen.cursor_top_line;
    display.start_cursor_bottom_line = screen.cursor_bottom_line;
}

// Bytes for the display's stream; the first failure is kept for the end of the run.
void put(StatusDisplay& display, std::string_view bytes)
{
    // The write comes first in the condition, so later texts are still tried after a failure while
    // the first errno is kept.
    if (!write_output(display.descriptor, bytes) && display.output_error == 0)
        display.output_error = errno;
}

void show_status_row(StatusDisplay& display)
{
    std::string text = status_row_text(display.own_screen);
    if (display.output == StatusOutput::terminal_line) {
        // After another text the row starts on a new line, as returning to the start of the line
        // would overwrite that text.
        if (display.line == StreamLine::other_text)
            put(display, "\n");
        // The text is written over the old row, and the clearing behind it removes what a longer
        // row left.
        put(display, display.terminal.start_of_line + text + display.terminal.clear_to_end_of_line);
        display.line = StreamLine::status_row;
        display.status_row_unshown = false;
    } else {
        put(display, text + "\n");
    }
    display.last_shown = std::chrono::steady_clock::now();
}

// A line at the cursor of the display's screen.
void print_line_at_cursor(StatusDisplay& display, std::string_view text)
{
    TextScreen& screen = status_screen(display);
    line_break_in_window(screen, line_print_area(display));
    print_in_window(screen, line_print_area(display), text);
}
} // namespace

StatusDisplay status_on_shared_screen(TextScreen& screen)
{
    StatusDisplay display;
    display.output = StatusOutput::screen_cells;
    display.shared_screen = &screen;
    // Must follow the setting of shared_screen, as status_screen would otherwise give the
    // display's own screen and the wrong cursor would be remembered.
    remember_start_cursor(display);
    return display;
}

StatusDisplay status_on_terminal_line(int descriptor, TerminalLineControls controls)
{
    // Takes the blank own screen, the descriptor and the remembered cursor from the text line
    // display, then changes only the kind of output and the controls.
    StatusDisplay display = status_in_text_lines(descriptor);
    display.output = StatusOutput::terminal_line;
    display.terminal = std::move(controls);
    return display;
}

StatusDisplay status_in_text_lines(int descriptor)
{
    StatusDisplay display;
    display.output = StatusOutput::text_lines;
    display.descriptor = descriptor;
    fill_with_blanks(display.own_screen);
    remember_start_cursor(display);
    return display;
}

TextScreen& status_screen(StatusDisplay& display)
{
    // The own screen is reached through the display on each call and not through a stored pointer,
    // which would go stale when a display is returned by value or copied.
    return display.shared_screen != nullptr ? *display.shared_screen : display.own_screen;
}

void set_status_attribute(StatusDisplay& display, std::uint8_t attribute)
{
    display.attribute = attribute;
}

void show_status_text(StatusDisplay& display, std::string_view text)
{
    // Only the cells under the text change; the tail of a longer text before it stays, so a caller
    // that wants it gone has to add blanks.
    write_cells(status_screen(display), status_position.row, status_position.column, text,
                display.attribute);
    if (display.output != StatusOutput::screen_cells)
        show_status_row(display);
}

void show_suspect_name(StatusDisplay& display, std::string_view name)
{
    TextScreen& screen = status_screen(display);
    write_cells(screen, status_position.row, suspect_name_column, name, display.attribute);
    // The blanks wipe the end of a previous name up to eight characters longer. After "ABCDEFGH"
    // in columns 32 to 39, "AB" is followed by blanks in columns 34 to 41.
    write_cells(screen, status_position.row, suspect_name_column + static_cast<int>(name.size()),
                "        ", display.attribute);
    // On a shared screen the cells are all that is needed, and in text lines each name would add a
    // line of its own.
    if (display.output != StatusOutput::terminal_line)
        return;
    // A name 10 ms after the last showing only sets the flag, one 40 ms after it is shown. A name
    // held back stays in the cells and appears with the next showing, at the latest in
    // finish_status_output if the status row is still the current line.
    if (std::chrono::steady_clock::now() - display.last_shown >= name_showing_interval)
        show_status_row(display);
    else
        display.status_row_unshown = true;
}

void show_line_at_cursor(StatusDisplay& display, std::string_view text)
{
    print_line_at_cursor(display, text);
    if (display.output == StatusOutput::screen_cells)
        return;
    if (display.output == StatusOutput::terminal_line) {
        // On a terminal the break goes before the text and the line is left open, hence
        // other_text; in text lines the break goes behind it, so the line field stays empty there.
        put(display, "\n" + glyphs_in_utf8(text));
        display.line = StreamLine::other_text;
    } else {
        put(display, glyphs_in_utf8(text) + "\n");
    }
}

void show_error_line(StatusDisplay& display, std::string_view text, int message_descriptor)
{
    if (display.output == StatusOutput::screen_cells) {
        show_line_at_cursor(display, text);
        return;
    }
    print_line_at_cursor(display, text);
    // On a terminal that both streams share, the message starts a line of its own.
    if (display.output == StatusOutput::terminal_line && display.line != StreamLine::empty)
        put(display, "\n");
    // Set because the message ends with its own line break, so the next status row needs none
    // before it.
    display.line = StreamLine::empty;
    write_message(message_descriptor, text);
}

bool write_message(int descriptor, std::string_view text)
{
    return write_output(descriptor, "pairscan: " + printable_in_utf8(text) + "\n");
}

void hide_cursor(StatusDisplay& display)
{
    status_screen(display).cursor_visible = 0;
    // The flag keeps the control string from being sent twice and tells finish_status_output
    // whether the cursor has to be shown again.
    if (display.output == StatusOutput::terminal_line && !display.cursor_hidden_on_terminal) {
        put(display, display.terminal.hide_cursor);
        display.cursor_hidden_on_terminal = true;
    }
}

void finish_status_output(StatusDisplay& display)
{
    TextScreen& screen = status_screen(display);
    screen.cursor_visible = display.start_cursor_visible;
    screen.cursor_top_line = display.start_cursor_top_line;
    screen.cursor_bottom_line = display.start_cursor_bottom_line;
    if (display.output != StatusOutput::terminal_line)
        return;
    // A held-back name is shown before the closing line break, while the row can still be
    // rewritten. When another text has followed the row, it is not brought back.
    if (display.line == StreamLine::status_row && display.status_row_unshown)
        show_status_row(display);
    if (display.cursor_hidden_on_terminal)
        put(display, display.terminal.show_cursor);
    display.cursor_hidden_on_terminal = false;
    if (display.line != StreamLine::empty)
        put(display, "\n");
    // With the line empty and the cursor flag cleared, a second call writes nothing more to the
    // terminal.
    display.line = StreamLine::empty;
}
