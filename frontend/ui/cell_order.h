#pragma once
// The fixed scattered order in which the closing dissolve brings back the screen's cells.

#include "platform/text_screen.h"

#include <array>
#include <cstdint>

constexpr int screen_cells = screen_rows * screen_columns;

// A screen position counted from 0: row 0-24, column 0-79.
struct CellPosition {
    std::uint8_t row = 0;
    std::uint8_t column = 0;
};

using CellOrder = std::array<CellPosition, screen_cells>;

// Every cell of the screen once, jumping about the screen rather than running row by row.
const CellOrder& dissolve_cell_order();
