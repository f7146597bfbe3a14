#pragma once
// The opening wipe and the closing dissolve, which write the text buffer directly.

#include "frontend/ui/console.h"

#include <cstdint>
#include <vector>

// A byte string laid out like the text buffer; its first 4000 bytes are one screen.
using ScreenImage = std::vector<std::uint8_t>;

ScreenImage save_screen(const Console& console);

// The product name pattern repeated 119 times (2023 cells).
ScreenImage name_pattern_image();

// Frame k of the wipe: copies the first k cells of every 5-column stripe of the image
// (at least 4000 bytes) into the work image of one screen.
void copy_wipe_stripes(ScreenImage& work_image, const ScreenImage& image, int frame);

// Brings the image (at least 4000 bytes) in over five frames of 16 stripes, each frame
// followed by a retrace. The cursor is put back and the colours stay.
void striped_wipe(Console& console, const ScreenImage& image);

// Copies every cell of the image (at least 4000 bytes) back in a fixed scattered order,
// paced to take about half a second; the cursor stays.
void closing_dissolve(Console& console, const ScreenImage& image);
