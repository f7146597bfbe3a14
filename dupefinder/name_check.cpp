#include "dupefinder/name_check.h"

#include "common/table_layout.h"
#include "dupefinder/suspect_stretch.h"
#include "filebase/utf8_text.h"
#include "platform/code_page_437.h"

#include <algorithm>
#include <string>

namespace {
// The name in PC bytes; nothing for a character that the PC character set lacks.
std::optional<std::string> pc_bytes_of(std::string_view name)
{
    std::optional<std::u32string> characters = utf8_code_points(name);
    if (!characters)
        return std::string(name);
    std::string bytes;
    for (char32_t character : *characters) {
        std::optional<std::uint8_t> byte = byte_of_typed_character(character);
        if (!byte)
            return std::nullopt;
        bytes += static_cast<char>(*byte);
    }
    return bytes;
}

char upper_case(char byte)
{
    return byte >= 'a' && byte <= 'z' ? static_cast<char>(byte - 'a' + 'A') : byte;
}

StoredName upper_cased(const char* stored)
{
    StoredName name;
    std::transform(stored, stored + name.size(), name.begin(), upper_case);
    return name;
}

std::string_view view_of(const StoredName& name)
{
    return {name.data(), name.size()};
}

bool begins_with_blank(const StoredName& name)
{
    return name[0] == ' ' || name[0] == '\t';
}

// True when the two names would make a group as neighbours in name order. Names that do not
// begin with a blank have their first six characters for their short keys, so those two
// match when their first six characters do.
bool short_names_match(const StoredName& first, const StoredName& second)
{
    constexpr std::size_t short_key_characters = 6;
    if (!begins_with_blank(first) && !begins_with_blank(second))
        return std::equal(first.begin(), first.begin() + short_key_characters, second.begin());
    const StoredName& earlier = view_of(first) <= view_of(second) ? first : second;
    const StoredName& later = &earlier == &first ? second : first;
    std::string_view key = match_key(MatchMode::short_name, view_of(earlier));
    return name_matches(MatchMode::short_name, key, view_of(later));
}

// False when a record's first character tells at once that it does not match, as it tells
// for most: names match only with the same first character, but for short names of which
// one begins with a blank.
bool may_match(char first_character, const StoredName& asked, MatchMode match_mode)
{
    if (upper_case(first_character) == asked[0])
        return true;
    return match_mode == MatchMode::short_name &&
           (begins_with_blank(asked) || first_character == ' ' || first_character == '\t');
}
} // namespace

std::optional<StoredName> stored_filename_of(std::string_view name)
{
    std::optional<std::string> bytes = pc_bytes_of(name);
    if (!bytes)
        return std::nullopt;
    std::string_view filename = stored_name_parts(*bytes).filename.substr(0, StoredName{}.size());
    StoredName stored;
    stored.fill(' ');
    std::copy(filename.begin(), filename.end(), stored.begin());
    return stored;
}

std::vector<std::uint32_t> records_matching(const BoundTable& table, const StoredName& name,
                                            MatchMode match_mode)
{
    StoredName asked = upper_cased(name.data());
    const std::uint8_t* filename =
        table.bytes.get() + table.header_bytes +
        table.field_positions[static_cast<int>(DirectoryField::filename)];
    std::vector<std::uint32_t> records;
    for (std::uint32_t record = 0; record < table.record_count;
         ++record, filename += table.record_bytes) {
        if (!may_match(static_cast<char>(filename[0]), asked, match_mode))
            continue;
        StoredName stored = upper_cased(reinterpret_cast<const char*>(filename));
        if (match_mode == MatchMode::full_name ? stored == asked : short_names_match(asked, stored))
            records.push_back(record);
    }
    return records;
}
