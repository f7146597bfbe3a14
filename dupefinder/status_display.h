#pragma once
// Where the dupe finder's texts go: into the cells of the screen the front end shares with it,
// onto the current line of a terminal, or as lines of text when there is no terminal that can
// rewrite its line. The driver and the scan write "at the status position" without knowing
// which; the platform layer prints, wraps and scrolls the cells and holds the terminal's
// control strings.

#include "common/program_contract.h"
#include "platform/shell_output.h"
#include "platform/text_screen.h"

#include <chrono>
#include <cstdint>
#include <string_view>

enum class StatusOutput { screen_cells, terminal_line, text_lines };
// What the current line of a terminal or stream holds.
enum class StreamLine { empty, status_row, other_text };

// Status texts start at the contract's status position; suspect names further on that row.
constexpr int suspect_name_column = 32;

constexpr std::uint8_t plain_attribute = 0x07;  // light grey on black
constexpr std::uint8_t status_attribute = 0x1F; // bright white on blue

// Owned by pairscan's main. On a terminal or without one, texts are written into a screen of
// its own and its status row is shown from there.
struct StatusDisplay {
    StatusOutput output = StatusOutput::text_lines;
    TextScreen* shared_screen = nullptr;
    TextScreen own_screen{};
    int descriptor = 1;
    TerminalLineControls terminal; // on a terminal line only
    std::uint8_t attribute = plain_attribute;
    StreamLine line = StreamLine::empty;
    bool cursor_hidden_on_terminal = false;
    bool status_row_unshown = false; // a name was written between two showings
    std::chrono::steady_clock::time_point last_shown{};
    int output_error = 0; // the errno of the first text that the stream did not take
    // The cursor as it was at the start, put back on every way out.
    std::uint8_t start_cursor_visible = 1;
    std::uint8_t start_cursor_top_line = 0;
    std::uint8_t start_cursor_bottom_line = 0;
};

StatusDisplay status_on_shared_screen(TextScreen& screen);
// The current line of the terminal on the descriptor, rewritten by the terminal's controls.
StatusDisplay status_on_terminal_line(int descriptor, TerminalLineControls controls);
// Lines of text on a pipe or file.
StatusDisplay status_in_text_lines(int descriptor);

// The screen the texts are written into.
TextScreen& status_screen(StatusDisplay& display);

void set_status_attribute(StatusDisplay& display, std::uint8_t attribute);

// A text at the status position, over whatever the row holds.
void show_status_text(StatusDisplay& display, std::string_view text);
// A suspect's name and eight blanks at its column; a terminal is shown the status row at most
// about 30 times a second.
void show_suspect_name(StatusDisplay& display, std::string_view name);
// A line break and then the text at the cursor, in the status colour.
void show_line_at_cursor(StatusDisplay& display, std::string_view text);
// An error line: at the cursor on the shared screen, as above; otherwise written into the
// display's own screen and, after the status line is ended, onto the message descriptor
// (standard error) as a message.
void show_error_line(StatusDisplay& display, std::string_view text, int message_descriptor);

// A line of pairscan's on the descriptor: the program's name, the text with its control
// characters as their glyphs, a line break; false when it could not be written.
bool write_message(int descriptor, std::string_view text);

void hide_cursor(StatusDisplay& display);
// Puts the cursor back as it was at the start and ends a terminal's line with a line break.
void finish_status_output(StatusDisplay& display);
