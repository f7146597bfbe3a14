/*
 * Collects the character bytes of one screen row into a string, with a negative count meaning up
 * to the last column.
 */
#include "tests/support/screen_text.h"

std::string screen_text(const TextScreen& screen, int row, int column, int count)
{
    if (count < 0)
        count = screen_columns - column + 1;
    std::string text;
    for (int c = column; c < column + count; ++c)
        text.push_back(static_cast<char>(character_at(screen, row, c)));
    return text;
}
