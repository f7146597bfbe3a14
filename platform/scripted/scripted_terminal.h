#pragma once
// What tests set and read of the scripted console (linked in place of the real terminal).

#include "platform/text_screen.h"

#include <string>
#include <vector>

struct ScriptedTerminal {
    bool shows_colour = true;
    int start_row = 10;
    int frames_presented = 0;
    // Rows left on the operator's screen by end_terminal_showing_rows, trailing blanks cut.
    std::vector<std::string> rows_left_shown;
    std::vector<std::string> plain_lines;
    bool taken_over = false;
};

// The one scripted terminal of a test program; tests reset it as they need.
ScriptedTerminal& scripted_terminal();
