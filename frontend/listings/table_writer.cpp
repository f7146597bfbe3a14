#include "frontend/listings/table_writer.h"

#include "common/table_layout.h"
#include "frontend/run_error.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <string_view>

namespace {

// Records are written out in blocks of about this size, not one by one.
constexpr std::size_t write_block_bytes = 64 * 1024;
constexpr std::size_t records_per_block = write_block_bytes / table_record_bytes;

// The fields by their place in the table's field list.
enum Field { file_name, extension, directory_number, directory_name, size, file_date, description };

constexpr std::size_t width_of(Field field)
{
    return static_cast<std::size_t>(directory_fields[field].length);
}

[[noreturn]] void raise_write_error(int system_error)
{
    raise_file_error(is_disk_full_error(system_error) ? error_number::disk_full
                                                      : error_number::file_access_error,
                     table_file_name, system_error);
}

// True when the old table's header counts at least one record, whatever the file's length. A
// header that cannot be read counts as one, so that nothing is deleted unread; a file too short
// to hold the count holds none.
bool header_counts_a_record()
{
    std::optional<File> file = open_for_reading(table_file_name);
    if (!file)
        return true;
    std::array<std::uint8_t, 4> count{};
    IoResult read = read_bytes_at(*file, record_count_offset, count.data(), count.size());
    if (!read.ok())
        return true;
    return read.bytes == count.size() && count != std::array<std::uint8_t, 4>{};
}

// An old table is kept when its header counts a record; one that counts none is deleted, so
// that runs without records never push out a backup that holds some.
void set_old_table_aside()
{
    if (!find_plain_file(table_file_name))
        return;
    if (header_counts_a_record())
        require_file_operation(
            rename_file(table_file_name, backup_table_file_name, ExistingName::replaced),
            backup_table_file_name);
    else
        require_file_operation(delete_file(table_file_name), table_file_name);
}

// Copies the text cut to width; returns the place after it.
std::uint8_t* put_cut(std::uint8_t* place, std::string_view text, std::size_t width)
{
    std::size_t kept = std::min(text.size(), width);
    std::memcpy(place, text.data(), kept);
    return place + kept;
}

// Copies the text cut to width and filled on the right with blanks; returns the place after it.
std::uint8_t* put_fitted(std::uint8_t* place, std::string_view text, std::size_t width)
{
    std::uint8_t* end = put_cut(place, text, width);
    std::memset(end, ' ', static_cast<std::size_t>(place + width - end));
    return place + width;
}

// The directory number right-aligned in three characters: a blank or "-" before its digits,
// and only the last three characters survive (1234 gives "234").
std::array<char, 3> directory_number_field(std::int16_t number)
{
    std::int32_t magnitude = number < 0 ? -std::int32_t{number} : number;
    std::array<char, 8> text; // "   " and a sign before at most five digits, filled from the end
    std::size_t start = text.size();
    do {
        text[--start] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    text[--start] = number < 0 ? '-' : ' ';
    std::fill(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(start), ' ');
    return {text[5], text[6], text[7]};
}

IoResult put_count_into_header(TableWriter& writer)
{
    std::array<std::uint8_t, 4> count =
        little_endian_count(static_cast<std::uint32_t>(writer.records_on_disk));
    return write_bytes_at(writer.file, record_count_offset, count.data(), count.size());
}

// After a failed write: cuts a partial record off and counts the whole ones in the header.
[[noreturn]] void keep_whole_records(TableWriter& writer, const IoResult& failed_write)
{
    writer.records_on_disk += static_cast<std::int32_t>(failed_write.bytes / table_record_bytes);
    truncate_file(writer.file, record_offset(static_cast<std::uint64_t>(writer.records_on_disk)));
    put_count_into_header(writer);
    flush_to_disk(writer.file);
    raise_write_error(failed_write.error_number);
}

// Writes the pending records at the end of the table and counts them in its header.
void write_pending_records(TableWriter& writer)
{
    if (writer.pending_bytes == 0)
        return;
    IoResult result = write_bytes(writer.file, writer.pending.data(), writer.pending_bytes);
    writer.pending_bytes = 0;
    if (!result.ok())
        keep_whole_records(writer, result);
    writer.records_on_disk += static_cast<std::int32_t>(result.bytes / table_record_bytes);
    IoResult counted = put_count_into_header(writer);
    if (!counted.ok())
        raise_write_error(counted.error_number);
}

} // namespace

bool is_malformed(const DirectoryRecord& record)
{
    return record.size.size() < width_of(size) || record.file_date.size() < width_of(file_date);
}

TableWriter create_table()
{
    set_old_table_aside();
    std::optional<File> file = create_file(table_file_name);
    require_file_operation(file.has_value(), table_file_name);
    TableWriter writer;
    writer.file = std::move(*file);
    writer.pending.resize(records_per_block * table_record_bytes);
    std::array<std::uint8_t, table_header_bytes> header = table_header(0);
    IoResult result = write_bytes(writer.file, header.data(), header.size());
    if (!result.ok())
        raise_write_error(result.error_number);
    return writer;
}

void put_directory_fields(std::uint8_t* image, std::int16_t number, std::string_view name)
{
    std::array<char, 3> number_text = directory_number_field(number);
    std::uint8_t* place = image + directory_fields[directory_number].position;
    place = put_fitted(place, std::string_view(number_text.data(), number_text.size()),
                       width_of(directory_number));
    put_fitted(place, name, width_of(directory_name));
}

void put_record_image(std::uint8_t* image, const DirectoryRecord& record)
{
    std::uint8_t* place = image;
    *place++ = live_record_flag;
    place = put_fitted(place, record.file_name, width_of(file_name));
    place = put_fitted(place, record.extension, width_of(extension));
    put_directory_fields(image, record.directory_number, record.directory_name);
    place += width_of(directory_number) + width_of(directory_name);
    place = put_cut(place, record.size, width_of(size));
    place = put_cut(place, record.file_date, width_of(file_date));
    place = put_fitted(place, record.description, width_of(description));
    std::memset(place, ' ', static_cast<std::size_t>(image + table_record_bytes - place));
}

bool append_record(TableWriter& writer, const DirectoryRecord& record)
{
    put_record_image(writer.pending.data() + writer.pending_bytes, record);
    writer.pending_bytes += table_record_bytes;
    ++writer.record_count;
    if (writer.pending_bytes == writer.pending.size())
        write_pending_records(writer);
    return is_malformed(record);
}

void append_record_images(TableWriter& writer, const std::uint8_t* images, std::size_t count)
{
    while (count > 0) {
        std::size_t room = (writer.pending.size() - writer.pending_bytes) / table_record_bytes;
        std::size_t taken = std::min(count, room);
        std::memcpy(writer.pending.data() + writer.pending_bytes, images,
                    taken * table_record_bytes);
        writer.pending_bytes += taken * table_record_bytes;
        writer.record_count += static_cast<std::int32_t>(taken);
        if (writer.pending_bytes == writer.pending.size())
            write_pending_records(writer);
        images += taken * table_record_bytes;
        count -= taken;
    }
}

void write_out_table(TableWriter& writer)
{
    write_pending_records(writer);
}

void make_table_durable(TableWriter& writer)
{
    write_out_table(writer);
    require_file_operation(flush_to_disk(writer.file), table_file_name);
    if (!writer.directory_on_disk)
        require_file_operation(flush_directory_to_disk(), working_directory_path());
    writer.directory_on_disk = true;
    // A table that lost its name to another file would not hold the listings' entries.
    if (!is_file_named(writer.file, table_file_name))
        raise_file_error(error_number::file_access_error, table_file_name,
                         find_plain_file(table_file_name) ? ESTALE : ENOENT);
}

void finish_table(TableWriter& writer)
{
    write_out_table(writer);
    IoResult result = write_bytes(writer.file, &end_of_table_marker, 1);
    if (!result.ok())
        raise_write_error(result.error_number);
    writer.file.close();
}
