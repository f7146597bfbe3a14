#pragma once
// The work box: the double-lined frame with its drop shadow in which the front end talks to
// the operator, and the frame rule that the title box shares.

#include "frontend/ui/console.h"

enum class BoxColours { blue, red };

constexpr TextWindow work_box_frame{11, 14, 66, 21};

// Draws a frame with these corners and its shadow, in the current colours, with the
// full-screen window set. Leaves the cursor at column 1 of the row under the last side row.
void draw_frame(Console& console, const TextWindow& corners);

// Sets the variant's colours (left current), sounds the red variant's rising chirp, and
// draws the work box.
void draw_work_box(Console& console, BoxColours colours);
