// Any input that ncurses may hand over gives a PC key code, or the code of a key the PC does
// not know. Input: the kind (character or key code), then the value, 4 bytes little-endian.

#include "platform/curses_keys.h"

#include <cstdint>
#include <cstdlib>

namespace {

constexpr KeyCode lowest_scan_code = -254;

bool is_pc_key(KeyCode key)
{
    return key == key::unmapped || (key >= 0 && key <= 255) || (key >= lowest_scan_code && key < 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 5)
        return 0;
    CursesInput kind = data[0] % 2 == 0 ? CursesInput::character : CursesInput::key_code;
    std::uint32_t value = static_cast<std::uint32_t>(data[1]) | data[2] << 8 | data[3] << 16 |
                          static_cast<std::uint32_t>(data[4]) << 24;
    KeyCode key = dos_key_from_curses(kind, value);
    if (!is_pc_key(key))
        std::abort();
    // Printable ASCII is its own PC code.
    if (kind == CursesInput::character && value >= ' ' && value <= '~' && key != KeyCode(value))
        std::abort();
    return 0;
}
