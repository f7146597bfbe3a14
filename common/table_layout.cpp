/*
 * Builds the table's header bytes and cuts text as its fields store it. table_header fills a
 * zeroed block from the layout's constants and field list. The text functions copy nothing: they
 * return views into their argument, which must outlive them.
 */
#include "common/table_layout.h"

#include <algorithm>

namespace {
// Date of last update: the same constant year, month and day in every run.
constexpr std::array<std::uint8_t, 3> last_update_date = {93, 11, 4};

void put_field_descriptor(std::uint8_t* descriptor, const TableField& field)
{
    // Nothing ends the name here; the zeros already in the header do. A name of more than 11
    // characters would run into the type byte.
    std::copy(field.name.begin(), field.name.end(), descriptor);
    descriptor[11] = static_cast<std::uint8_t>(field.type);
    descriptor[12] = static_cast<std::uint8_t>(field.position & 0xFF);
    descriptor[13] = static_cast<std::uint8_t>(field.position >> 8);
    descriptor[16] = static_cast<std::uint8_t>(field.length);
}
} // namespace

std::array<std::uint8_t, 4> little_endian_count(std::uint32_t record_count)
{
    return {static_cast<std::uint8_t>(record_count), static_cast<std::uint8_t>(record_count >> 8),
            static_cast<std::uint8_t>(record_count >> 16),
            static_cast<std::uint8_t>(record_count >> 24)};
}

std::array<std::uint8_t, table_header_bytes> table_header(std::uint32_t record_count)
{
    std::array<std::uint8_t, table_header_bytes> header{};
    header[0] = table_version;
    std::copy(last_update_date.begin(), last_update_date.end(), header.begin() + 1);
    std::array<std::uint8_t, 4> count = little_endian_count(record_count);
    std::copy(count.begin(), count.end(), header.begin() + record_count_offset);
    // 257 is 0x0101, so the low and the high byte are both 1.
    header[8] = table_header_bytes & 0xFF;
    header[9] = table_header_bytes >> 8;
    header[10] = table_record_bytes;
    for (int field = 0; field < directory_field_count; ++field)
        put_field_descriptor(header.data() + first_field_descriptor_offset +
                                 field * field_descriptor_bytes,
                             directory_fields[field]);
    // The descriptors take 7 * 32 bytes from offset 32 and end at 256, the index of this last
    // byte.
    header[table_header_bytes - 1] = field_descriptors_end;
    return header;
}

StoredNameParts stored_name_parts(std::string_view name)
{
    // The cut comes before the search for the dot: "LONGNAME12.TXT" becomes "LONGNAME12.T", stored
    // as LONGNAME12 and T.
    std::string_view name_field = name.substr(0, name_column_width);
    std::size_t dot = name_field.find('.');
    if (dot == std::string_view::npos)
        return {name_field, {}};
    return {name_field.substr(0, dot), name_field.substr(dot + 1, 3)};
}

std::string_view without_leading_blanks(std::string_view text)
{
    std::size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

std::string_view without_trailing_blanks(std::string_view text)
{
    // For a text of blanks alone find_last_not_of gives npos, and adding 1 wraps to 0, which
    // leaves an empty view.
    return text.substr(0, text.find_last_not_of(' ') + 1);
}
