/*
 * Blanks the cells as character and attribute pairs; the cursor fields keep their values.
 */
#include "platform/text_screen.h"

void fill_with_blanks(TextScreen& screen, std::uint8_t attribute)
{
    for (int offset = 0; offset < screen_bytes; offset += 2) {
        screen.cells[offset] = ' ';
        screen.cells[offset + 1] = attribute;
    }
}
