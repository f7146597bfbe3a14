#pragma once
// The one error handler: by the error number alone it prints the operator's line and says
// how the run goes on.

#include "frontend/driver/run_state.h"
#include "frontend/run_error.h"
#include "frontend/ui/console.h"

enum class AfterError { next_listing, ask_range_again, end_program };

// What the run does after an error of this number.
AfterError after_error(int number);

// Prints the operator's line for the error at the cursor, and for an unidentified error of a
// file operation a line with the file and the system's reason; returns after_error(number).
AfterError handle_run_error(Console& console, RunState& state, const RunError& error);

// Blanks up to the next print zone (screen columns 1, 15, 29, 43, 57), or a line break when
// that zone would start at column 67 or beyond.
void advance_to_next_print_zone(Console& console);
