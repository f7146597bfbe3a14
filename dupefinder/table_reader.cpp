/*
 * Maps a directory table, checks its header and field descriptors, and reads text, numbers and
 * dates out of its records. load_table runs the steps in order: map the file, read the header
 * numbers, bind the fields, then check that the counted records fit in the file; the first error
 * stops it and leaves the table empty. field_text relies on those checks and tests no bounds
 * itself. read_number and read_date turn such text into values.
 */
#include "dupefinder/table_reader.h"

#include "platform/files.h"

#include <cctype>
#include <utility>

namespace {
constexpr int field_name_bytes = 11;
constexpr int field_width_offset = 16;
constexpr int version_offset = 0;
constexpr int header_length_offset = 8;
constexpr int record_length_offset = 10;

std::uint32_t little_endian_at(const std::uint8_t* bytes, int count)
{
    // Starts at the highest byte: the bytes 0x61 0x01 give 0x01, then 0x0161, which is 353.
    std::uint32_t value = 0;
    for (int index = count - 1; index >= 0; --index)
        value = value << 8 | bytes[index];
    return value;
}

// A descriptor's name ends at its first NUL byte or after its 11 bytes.
bool has_field_name(const std::uint8_t* descriptor, std::string_view name)
{
    int length = 0;
    while (length < field_name_bytes && descriptor[length] != 0)
        ++length;
    if (static_cast<std::size_t>(length) != name.size())
        return false;
    // Only the descriptor's letters are raised to upper case, so the name looked for must be given
    // in upper case.
    for (int index = 0; index < length; ++index)
        if (std::toupper(descriptor[index]) != static_cast<unsigned char>(name[index]))
            return false;
    return true;
}

FatalError read_header_numbers(BoundTable& table)
{
    if (table.size_bytes < first_field_descriptor_offset)
        return FatalError::header_unreadable;
    const std::uint8_t* header = table.bytes.get();
    if (header[version_offset] != table_version &&
        header[version_offset] != table_version_with_memo)
        return FatalError::wrong_version;
    table.record_count = little_endian_at(header + record_count_offset, 4);
    table.header_bytes = little_endian_at(header + header_length_offset, 2);
    table.record_bytes = little_endian_at(header + record_length_offset, 2);
    // This bound also serves bind_fields, which reads descriptors only up to header_bytes and so
    // stays within the mapped file.
    if (table.header_bytes < first_field_descriptor_offset || table.header_bytes > table.size_bytes)
        return FatalError::header_unreadable;
    return FatalError::none;
}

// Looks the seven fields up among the descriptors; a field starts where the widths of the
// descriptors before it end, behind the deletion flag.
FatalError bind_fields(BoundTable& table)
{
    // -1 stands for a field not found yet, which a stored width of 0 to 255 cannot be mistaken
    // for; it also lets the first of two descriptors with the same name win.
    std::array<int, directory_field_count> widths;
    widths.fill(-1);
    std::uint32_t position = 1;
    for (std::uint32_t offset = first_field_descriptor_offset;
         offset + field_descriptor_bytes <= table.header_bytes &&
         table.bytes[offset] != field_descriptors_end;
         offset += field_descriptor_bytes) {
        const std::uint8_t* descriptor = table.bytes.get() + offset;
        for (int field = 0; field < directory_field_count; ++field) {
            if (widths[field] < 0 && has_field_name(descriptor, directory_fields[field].name)) {
                widths[field] = descriptor[field_width_offset];
                table.field_positions[field] = position;
            }
        }
        // Each descriptor moves the position on, whether its field is wanted or not: behind the
        // deletion flag, widths of 8, 3 and 6 put the fields at 1, 9 and 12.
        position += descriptor[field_width_offset];
    }
    for (int field = 0; field < directory_field_count; ++field) {
        // The missing test comes first, since -1 would otherwise be reported as a wrong width.
        if (widths[field] < 0)
            return FatalError::field_missing;
        if (widths[field] != directory_fields[field].length)
            return FatalError::field_width;
        if (table.field_positions[field] + widths[field] > table.record_bytes)
            return FatalError::field_outside_record;
    }
    return FatalError::none;
}

FatalError bind_table(BoundTable& table)
{
    FatalError error = read_header_numbers(table);
    if (error == FatalError::none)
        error = bind_fields(table);
    // Computed in 64 bits, since a 32-bit record count times the record length can exceed 32 bits.
    // Bytes after the last record are accepted.
    if (error == FatalError::none &&
        table.header_bytes + std::uint64_t{table.record_count} * table.record_bytes >
            table.size_bytes)
        error = FatalError::records_missing;
    return error;
}

// The whole file mapped in one piece and read ahead from the disk; the threads that read the
// names first map its pages, each its share of the table.
FatalError map_whole_file(std::string_view dos_name, BoundTable& table)
{
    std::optional<File> file = open_for_reading(dos_name);
    if (!file)
        return FatalError::header_unreadable;
    std::optional<FileStamp> stamp = file_stamp(*file);
    if (!stamp || stamp->size_bytes == 0)
        return FatalError::header_unreadable;
    std::optional<MappedFile> mapped = map_for_reading(*file, stamp->size_bytes);
    if (!mapped)
        return FatalError::header_unreadable;
    table.bytes = std::move(*mapped);
    table.stamp = *stamp;
    table.size_bytes = stamp->size_bytes;
    return FatalError::none;
}

std::optional<int> two_digits(std::string_view text)
{
    if (!std::isdigit(static_cast<unsigned char>(text[0])) ||
        !std::isdigit(static_cast<unsigned char>(text[1])))
        return std::nullopt;
    return (text[0] - '0') * 10 + (text[1] - '0');
}

int days_in_month(int month, int year)
{
    // The month indexes the array, so it must be 1 to 12; read_date checks that before it calls.
    constexpr std::array<int, 12> month_days = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && year % 4 == 0)
        return 29;
    return month_days[month - 1];
}
} // namespace

FatalError load_table(std::string_view dos_name, BoundTable& table)
{
    table = BoundTable{};
    FatalError error = map_whole_file(dos_name, table);
    if (error == FatalError::none)
        error = bind_table(table);
    if (error != FatalError::none)
        table = BoundTable{};
    return error;
}

bool is_table_unchanged(const BoundTable& table, std::string_view dos_name)
{
    return !table.bytes.lost_bytes() && plain_file_stamp(dos_name) == table.stamp;
}

std::string_view field_text(const BoundTable& table, std::uint32_t record_number,
                            DirectoryField field)
{
    int index = static_cast<int>(field);
    const std::uint8_t* start = table.bytes.get() + table.header_bytes +
                                std::uint64_t{record_number} * table.record_bytes +
                                table.field_positions[index];
    // The text is not copied: it points into the mapped file and keeps its padding blanks.
    return {reinterpret_cast<const char*>(start),
            static_cast<std::size_t>(directory_fields[index].length)};
}

std::int32_t read_number(std::string_view text)
{
    std::size_t index = 0;
    while (index < text.size() && text[index] == ' ')
        ++index;
    bool negative = false;
    if (index < text.size() && (text[index] == '+' || text[index] == '-')) {
        negative = text[index] == '-';
        ++index;
    }
    // Eight digits reach at most 99,999,999, which fits; longer text could overflow. "  -12A"
    // skips two blanks, notes the sign, reads 12, stops at A and gives -12.
    std::int32_t value = 0;
    for (; index < text.size() && std::isdigit(static_cast<unsigned char>(text[index])); ++index)
        value = value * 10 + (text[index] - '0');
    return negative ? -value : value;
}

std::optional<CalendarDate> read_date(std::string_view text)
{
    // With exactly 8 characters, each two_digits call below gets the two characters that it reads
    // without a length check.
    if (text.size() != 8)
        return std::nullopt;
    std::optional<int> month = two_digits(text.substr(4, 2));
    std::optional<int> day = two_digits(text.substr(6, 2));
    int year = read_number(text.substr(0, 4));
    if (!month || !day || year < 1 || year > 9999 || *month < 1 || *month > 12)
        return std::nullopt;
    // 19950230 passes the month test but not this one: 1995 is not divisible by four, so February
    // has 28 days.
    if (*day < 1 || *day > days_in_month(*month, year))
        return std::nullopt;
    return CalendarDate{year, *month, *day};
}
