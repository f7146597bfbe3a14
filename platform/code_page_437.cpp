/*
 * Turns bytes of PC text into Unicode characters and UTF-8, and typed characters back into bytes,
 * all from one table indexed by the byte. PC text goes through a cache of UTF-8 forms, built from
 * that table on first use and only read afterwards. Text that is already UTF-8 takes another path:
 * it is decoded character by character, and only bytes that fail the decoding or belong to a
 * control character fall back to the table.
 */
#include "platform/code_page_437.h"

#include <array>

namespace {

// Code page 437: the glyph of every byte, row by row of eight.
constexpr std::array<char32_t, 256> glyphs = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
    U' ',      U'!',      U'"',      U'#',      U'$',      U'%',      U'&',      U'\'',
    U'(',      U')',      U'*',      U'+',      U',',      U'-',      U'.',      U'/',
    U'0',      U'1',      U'2',      U'3',      U'4',      U'5',      U'6',      U'7',
    U'8',      U'9',      U':',      U';',      U'<',      U'=',      U'>',      U'?',
    U'@',      U'A',      U'B',      U'C',      U'D',      U'E',      U'F',      U'G',
    U'H',      U'I',      U'J',      U'K',      U'L',      U'M',      U'N',      U'O',
    U'P',      U'Q',      U'R',      U'S',      U'T',      U'U',      U'V',      U'W',
    U'X',      U'Y',      U'Z',      U'[',      U'\\',     U']',      U'^',      U'_',
    U'`',      U'a',      U'b',      U'c',      U'd',      U'e',      U'f',      U'g',
    U'h',      U'i',      U'j',      U'k',      U'l',      U'm',      U'n',      U'o',
    U'p',      U'q',      U'r',      U's',      U't',      U'u',      U'v',      U'w',
    U'x',      U'y',      U'z',      U'{',      U'|',      U'}',      U'~',      U'\u2302',
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0',
};

// The first byte that a typed character can stand for; below it lie the control keys.
constexpr int first_typed_byte = 32;

bool is_control_character(char32_t code_point)
{
    return code_point < 0x20 || (code_point >= 0x7F && code_point < 0xA0);
}

bool is_continuation_byte(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of the UTF-8 character at the start of the text, when it is one whose code point
// is no control character; 0 otherwise (a lone or cut byte, an overlong form, a surrogate).
std::size_t printable_character_length(std::string_view text)
{
    // Reads the first byte unchecked, so the text must not be empty; the loop in printable_in_utf8
    // ensures that.
    auto lead = static_cast<unsigned char>(text.front());
    // 0x80-0xBF only continue a character, 0xC0 and 0xC1 could only start overlong forms, and from
    // 0xF5 on the code point would exceed 0x10FFFF: all of these give 0.
    std::size_t length = lead < 0x80                   ? 1
                         : lead >= 0xC2 && lead < 0xE0 ? 2
                         : lead >= 0xE0 && lead < 0xF0 ? 3
                         : lead >= 0xF0 && lead < 0xF5 ? 4
                                                       : 0;
    if (length == 0 || length > text.size())
        return 0;
    // The shift leaves the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
    // four. E2 82 AC starts with 2, grows to 0x82 and ends as 0x20AC.
    char32_t code_point = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t index = 1; index < length; ++index) {
        auto byte = static_cast<unsigned char>(text[index]);
        if (!is_continuation_byte(byte))
            return 0;
        code_point = code_point << 6 | (byte & 0x3F);
    }
    // Indexed by length: the least code point that needs that many bytes. E0 80 80 decodes to 0,
    // below 0x800, and is refused as overlong.
    constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    bool well_formed = code_point >= smallest[length] && code_point <= 0x10FFFF &&
                       (code_point < 0xD800 || code_point > 0xDFFF);
    // A C1 control is refused although well formed: C2 85 is U+0085, so the caller shows its two
    // bytes as separate glyphs.
    return well_formed && !is_control_character(code_point) ? length : 0;
}

} // namespace

char32_t glyph_of_byte(std::uint8_t byte)
{
    return glyphs[byte];
}

std::optional<std::uint8_t> byte_of_typed_character(char32_t character)
{
    // Starting at 32 makes a blank give 32 and not 0, which has the same glyph, and leaves the
    // pictures of 1-31 without a byte. The counter is an int because a std::uint8_t would wrap
    // before reaching 256.
    for (int byte = first_typed_byte; byte < 256; ++byte)
        if (glyphs[byte] == character)
            return static_cast<std::uint8_t>(byte);
    return std::nullopt;
}

void append_utf8(std::string& text, char32_t code_point)
{
    auto put = [&](char32_t bits) { text.push_back(static_cast<char>(bits)); };
    if (code_point < 0x80) {
        put(code_point);
    } else if (code_point < 0x800) {
        // U+00E9 becomes C3 A9: the upper bits, 3, go into the lead byte and the lower six, 0x29,
        // into the second.
        put(0xC0 | (code_point >> 6));
        put(0x80 | (code_point & 0x3F));
    } else if (code_point < 0x10000) {
        // U+2588 becomes E2 96 88. The table holds nothing above this range, so its glyphs take
        // three bytes at most.
        put(0xE0 | (code_point >> 12));
        put(0x80 | ((code_point >> 6) & 0x3F));
        put(0x80 | (code_point & 0x3F));
    } else {
        put(0xF0 | (code_point >> 18));
        put(0x80 | ((code_point >> 12) & 0x3F));
        put(0x80 | ((code_point >> 6) & 0x3F));
        put(0x80 | (code_point & 0x3F));
    }
}

std::string glyphs_in_utf8(std::string_view pc_text)
{
    std::string text;
    append_glyphs_in_utf8(text, pc_text);
    return text;
}

std::string_view glyph_in_utf8(std::uint8_t byte)
{
    // Made once, on first use: every glyph's UTF-8 form, at most three bytes.
    static const std::array<std::string, 256> forms = [] {
        std::array<std::string, 256> made;
        for (int each = 0; each < 256; ++each)
            append_utf8(made[each], glyphs[each]);
        return made;
    }();
    // The view points into the static array, so it outlasts the call and callers need not copy it.
    return forms[byte];
}

// The PC text must not be a view into the string appended to, which may move its storage as it
// grows.
void append_glyphs_in_utf8(std::string& text, std::string_view pc_text)
{
    // A printable ASCII byte is its own glyph: runs of them are appended as they stand.
    std::size_t run_start = 0;
    for (std::size_t index = 0; index < pc_text.size(); ++index) {
        auto byte = static_cast<std::uint8_t>(pc_text[index]);
        // 127 is left out of the runs because its glyph is U+2302, not itself.
        if (byte >= ' ' && byte < 0x7F)
            continue;
        // Flushes the run before the special byte, possibly empty. For 'A', 1, 'B' this appends A,
        // then U+263A follows, and the B waits for the append after the loop.
        text.append(pc_text.substr(run_start, index - run_start));
        text.append(glyph_in_utf8(byte));
        run_start = index + 1;
    }
    // When the last byte was special, run_start equals the size, which substr accepts and answers
    // with an empty view.
    text.append(pc_text.substr(run_start));
}

std::string printable_in_utf8(std::string_view text)
{
    std::string printable;
    while (!text.empty()) {
        std::size_t length = printable_character_length(text);
        // Only one byte is consumed on failure, so decoding resumes at the very next byte and a
        // valid character after a broken one survives. An ESC byte, 27, comes out as U+2190.
        if (length == 0) {
            append_utf8(printable, glyph_of_byte(static_cast<std::uint8_t>(text.front())));
            length = 1;
        } else {
            printable.append(text.substr(0, length));
        }
        text.remove_prefix(length);
    }
    return printable;
}
