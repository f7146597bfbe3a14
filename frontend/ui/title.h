#pragma once
// The title: the title box with its shadow, the credit block, the welcome lines.

#include "frontend/ui/console.h"

// Leaves the full-screen window set, the colours bright white on blue, and the cursor at
// row 9, column 1.
void show_title(Console& console);
