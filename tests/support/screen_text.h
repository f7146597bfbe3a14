#pragma once
// Reading the text screen in tests.

#include "platform/text_screen.h"

#include <string>

// The characters of row from column on, count of them (to the end of the row by default).
std::string screen_text(const TextScreen& screen, int row, int column = 1, int count = -1);
