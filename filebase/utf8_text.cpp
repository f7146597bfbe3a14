/*
 * Decodes UTF-8 strictly, one sequence at a time from the front of a view. sequence_length judges
 * the bytes at the front, and code_point_of decodes them without checks, so it may be given only a
 * sequence whose length came back non-zero. utf8_code_points gives up at the first invalid byte,
 * while the display and PC text functions put a substitute for it and go on.
 */
#include "filebase/utf8_text.h"

#include "platform/code_page_437.h"

#include <algorithm>
#include <cstdint>

namespace {
constexpr std::string_view replacement_character = "\xef\xbf\xbd";

// The length of the valid UTF-8 sequence at the start of the text, or 0.
std::size_t sequence_length(std::string_view text)
{
    auto byte = [&](std::size_t index) { return static_cast<unsigned char>(text[index]); };
    // The text must not be empty; the loops below test that before each call.
    unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    // The bytes 0x80 to 0xbf only continue a sequence, and 0xc0 and 0xc1 could only begin overlong
    // forms, so they get 0.
    std::size_t length = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc2 ? 2 : 0;
    if (length == 0 || lead > 0xf4 || text.size() < length)
        return 0;
    for (std::size_t index = 1; index < length; ++index)
        if ((byte(index) & 0xc0) != 0x80)
            return 0;
    // Overlong forms, surrogates and code points past U+10FFFF.
    unsigned char second = byte(1);
    // For example, ed a0 80 would decode to U+D800 and f4 90 80 80 to U+110000.
    if ((lead == 0xe0 && second < 0xa0) || (lead == 0xed && second >= 0xa0) ||
        (lead == 0xf0 && second < 0x90) || (lead == 0xf4 && second >= 0x90))
        return 0;
    return length;
}

// The code point of a valid UTF-8 sequence of this length.
char32_t code_point_of(std::string_view sequence)
{
    static constexpr unsigned char lead_bits[] = {0, 0x7f, 0x1f, 0x0f, 0x07};
    // The mask is picked by the sequence's length: e2 82 ac has three bytes, so the lead gives
    // 0x02, then 0x82, then 0x20ac.
    char32_t code_point = static_cast<unsigned char>(sequence[0]) & lead_bits[sequence.size()];
    for (char byte : sequence.substr(1))
        code_point = code_point << 6 | (static_cast<unsigned char>(byte) & 0x3f);
    return code_point;
}
} // namespace

std::optional<std::u32string> utf8_code_points(std::string_view text)
{
    std::u32string code_points;
    while (!text.empty()) {
        std::size_t length = sequence_length(text);
        if (length == 0)
            return std::nullopt;
        code_points += code_point_of(text.substr(0, length));
        text.remove_prefix(length);
    }
    return code_points;
}

std::optional<std::size_t> utf8_character_count(std::string_view text)
{
    std::optional<std::u32string> code_points = utf8_code_points(text);
    if (!code_points)
        return std::nullopt;
    return code_points->size();
}

std::string displayable_utf8(std::string_view text)
{
    std::string shown;
    shown.reserve(text.size());
    while (!text.empty()) {
        std::size_t length = sequence_length(text);
        if (length == 0) {
            shown += replacement_character;
            // Only one byte is dropped, so a valid character right after it is kept: c3 41 gives
            // U+FFFD and "A".
            length = 1;
        } else {
            shown += text.substr(0, length);
        }
        text.remove_prefix(length);
    }
    return shown;
}

std::string pc_text_of_utf8(std::string_view text, std::size_t characters)
{
    std::string pc_text;
    // Each pass appends one byte, so the size of the PC text is the count of characters.
    while (!text.empty() && pc_text.size() < characters) {
        std::size_t length = sequence_length(text);
        std::optional<std::uint8_t> byte;
        if (length != 0)
            byte = byte_of_typed_character(code_point_of(text.substr(0, length)));
        pc_text += static_cast<char>(byte.value_or('?'));
        // An invalid byte has length 0 and must still be taken off, or the loop would not end.
        text.remove_prefix(std::max<std::size_t>(length, 1));
    }
    return pc_text;
}
