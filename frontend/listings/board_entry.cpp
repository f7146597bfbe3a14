/*
 * Turns an entry of a board's own listing into a table record by way of put_entry_fields.
 * put_board_entry first fills a missing size or date from the disk and writes the size as column
 * text. name_as_recorded runs a bare name through the same put_entry_fields, so its answer follows
 * whatever cutting is done there.
 */
#include "frontend/listings/board_entry.h"

#include "frontend/listings/line_parser.h"

namespace {

constexpr std::size_t dos_base_length = 8;
constexpr std::size_t dos_extension_length = 3;
constexpr std::size_t size_column_width = 8;
constexpr std::uint64_t largest_size_in_column = 99'999'999;

} // namespace

bool fits_dos_name(std::string_view name)
{
    std::size_t dot = name.find('.');
    if (dot == std::string_view::npos)
        return name.size() <= dos_base_length;
    // The first dot divides the name: A.TAR.GZ has it at 1, which leaves 8 - 1 - 1 = 6 characters
    // after it, and fails.
    return dot <= dos_base_length && name.size() - dot - 1 <= dos_extension_length;
}

std::string name_as_recorded(std::string_view name)
{
    DirectoryRecord record;
    put_entry_fields({name, {}, {}, {}}, {}, record);
    auto without_blanks = [](const std::string& field) {
        // For an all-blank field the search gives npos, and npos + 1 wraps to 0, so the result is
        // empty.
        return field.substr(0, field.find_last_not_of(' ') + 1);
    };
    std::string recorded = without_blanks(record.file_name);
    if (std::string extension = without_blanks(record.extension); !extension.empty())
        recorded += "." + extension;
    return recorded;
}

std::string size_column_text(std::uint64_t size_bytes)
{
    if (size_bytes > largest_size_in_column)
        return std::string(size_column_width, ' ');
    std::string digits = std::to_string(size_bytes);
    // The check above leaves at most eight digits, so the unsigned subtraction cannot wrap; 1234
    // gets four blanks before it.
    return std::string(size_column_width - digits.size(), ' ') + digits;
}

std::string listing_date_text(std::chrono::year_month_day day)
{
    auto two_digits = [](unsigned number) {
        return std::string(1, static_cast<char>('0' + number / 10 % 10)) +
               static_cast<char>('0' + number % 10);
    };
    return two_digits(static_cast<unsigned>(day.month())) + "-" +
           two_digits(static_cast<unsigned>(day.day())) + "-" +
           two_digits(static_cast<unsigned>(static_cast<int>(day.year()) % 100));
}

void put_board_entry(const BoardEntry& entry, const CurrentDirectory& directory,
                     const FileOnDiskLookup& file_on_disk, DirectoryRecord& record)
{
    std::optional<std::uint64_t> size_bytes = entry.size_bytes;
    std::optional<std::string> date = entry.date;
    // An empty lookup is passed over, since calling it would throw. A value from the line wins
    // over the disk's.
    if ((!size_bytes || !date) && file_on_disk) {
        if (std::optional<FileOnDisk> file = file_on_disk(entry.name)) {
            size_bytes = size_bytes.value_or(file->size_bytes);
            date = date.value_or(listing_date_text(file->modified));
        }
    }
    std::string size = size_bytes ? size_column_text(*size_bytes) : std::string();
    put_entry_fields({entry.name, size, date.value_or(std::string()), entry.description}, directory,
                     record);
}
