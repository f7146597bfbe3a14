/*
 * Turns the stored fields of a table record into names, numbers and areas. Blanks are trimmed
 * first, and a number must then fill the rest of its field or it counts as absent. Names go from
 * the PC character set to UTF-8, while areas keep views of the stored characters.
 */
#include "filebase/listed_file.h"

#include "common/table_layout.h"
#include "platform/code_page_437.h"

#include <algorithm>
#include <charconv>

namespace {
// The number that the text holds from its first character to its last, or nothing.
template <typename Number> std::optional<Number> whole_number(std::string_view digits)
{
    Number value{};
    const char* end = digits.data() + digits.size();
    // from_chars takes no plus sign, takes a minus only for a signed type, and reports overflow,
    // so "12K", "-5" as a size or 99999999999 as an area number gives nothing.
    auto [number_end, error] = std::from_chars(digits.data(), end, value);
    if (digits.empty() || error != std::errc{} || number_end != end)
        return std::nullopt;
    return value;
}
} // namespace

std::string listed_name(const ListedFile& record)
{
    std::string name = glyphs_in_utf8(without_trailing_blanks(record.filename));
    std::string_view ext = without_trailing_blanks(record.ext);
    if (!ext.empty()) {
        name += '.';
        append_glyphs_in_utf8(name, ext);
    }
    return name;
}

std::string area_name_text(std::string_view stored_name)
{
    return glyphs_in_utf8(without_trailing_blanks(stored_name));
}

std::optional<int> area_number(std::string_view dno)
{
    return whole_number<int>(without_trailing_blanks(without_leading_blanks(dno)));
}

std::optional<std::uint64_t> listed_size_bytes(std::string_view size)
{
    return whole_number<std::uint64_t>(without_trailing_blanks(without_leading_blanks(size)));
}

std::vector<TableArea> table_areas(std::span<const ListedFile> records)
{
    std::vector<TableArea> areas;
    for (const ListedFile& record : records) {
        TableArea area{area_number(record.dno).value_or(0),
                       without_trailing_blanks(record.directory)};
        // The last area is tried first, so a run of records of one area needs no search.
        if (areas.empty() || !(areas.back() == area))
            if (std::find(areas.begin(), areas.end(), area) == areas.end())
                areas.push_back(area);
    }
    return areas;
}
