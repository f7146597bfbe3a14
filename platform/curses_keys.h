#pragma once
// The keys that ncurses decodes, as the PC reports them.

#include "platform/keyboard.h"

#include <cstdint>

// What one read of the terminal gave: a character, or one of ncurses' key codes (KEY_...).
enum class CursesInput { character, key_code };

// The PC code of a key read from the terminal; key::unmapped for a key the PC has no code
// for (a character outside the PC character set, a key the table does not know).
KeyCode dos_key_from_curses(CursesInput kind, std::uint32_t value);
