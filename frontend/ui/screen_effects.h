#pragma once
// The opening wipe, the title and the closing dissolve.

#include "frontend/ui/console.h"

#include <vector>
#include <cstdint>

// A byte string laid out like the text buffer; its first 4000 bytes are one screen.
using ScreenImage = std::vector<std::uint8_t>;

ScreenImage save_screen(const Console& console);

// The product name pattern repeated 119 times (2023 cells).
ScreenImage name_pattern_image();

// Brings the image in over five frames of 16 stripes, each frame followed by a retrace.
void striped_wipe(Console& console, const ScreenImage& image);

// The title box with its shadow, the credit block for half a second, the welcome lines.
void show_title(Console& console);

// Copies every cell of the image back in a fixed scattered order; the cursor stays.
void closing_dissolve(Console& console, const ScreenImage& image);
