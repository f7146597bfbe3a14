#pragma once
// The one-line input field through which every answer is typed.

#include "frontend/ui/console.h"

#include <string>
#include <string_view>

// Edits value in place at the cursor. allowed_set is a character class name in any case
// (NUMS, UPPER, CHARS, LOWER, ALL) or else the literal accepted characters. On return the
// value holds the answer without leading blanks, filled with blanks to its width again (the
// entry value after Esc); the cursor is hidden and the entry colours are current again.
void edit_field(Console& console, std::string_view allowed_set, std::string& value,
                Colour foreground, Colour background);
