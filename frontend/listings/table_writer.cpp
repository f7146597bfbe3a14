#include "frontend/listings/table_writer.h"

#include "common/table_layout.h"
#include "frontend/run_error.h"

#include <algorithm>
#include <string>

namespace {

// Records are written out in blocks of about this size, not one by one.
constexpr std::size_t write_block_bytes = 64 * 1024;
constexpr std::size_t records_per_block = write_block_bytes / table_record_bytes;

constexpr std::size_t width_of(int field)
{
    return static_cast<std::size_t>(directory_fields[field].length);
}

[[noreturn]] void raise_write_error(int error_number)
{
    raise_run_error(is_disk_full_error(error_number) ? error_number::disk_full
                                                     : error_number::file_access_error);
}

// Appends the text cut to width; a shorter one stays short.
void append_cut(std::vector<std::uint8_t>& image, std::string_view text, std::size_t width)
{
    image.insert(image.end(), text.begin(),
                 text.begin() + static_cast<std::ptrdiff_t>(std::min(text.size(), width)));
}

// Appends the text cut to width and filled on the right with blanks.
void append_fitted(std::vector<std::uint8_t>& image, std::string_view text, std::size_t width)
{
    append_cut(image, text, width);
    image.insert(image.end(), width - std::min(text.size(), width), ' ');
}

// The directory number right-aligned in three characters; only its last three survive.
std::string directory_number_field(std::int16_t number)
{
    std::int32_t value = number;
    std::string text = "   ";
    text.push_back(value < 0 ? '-' : ' ');
    text.append(std::to_string(value < 0 ? -value : value));
    return text.substr(text.size() - width_of(2));
}

bool put_count_into_header(TableWriter& writer)
{
    std::array<std::uint8_t, 4> count =
        little_endian_count(static_cast<std::uint32_t>(writer.records_on_disk));
    return write_bytes_at(writer.file, record_count_offset, count.data(), count.size()).ok();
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
    if (writer.pending.empty())
        return;
    IoResult result = write_bytes(writer.file, writer.pending.data(), writer.pending.size());
    writer.pending.clear();
    if (!result.ok())
        keep_whole_records(writer, result);
    writer.records_on_disk += static_cast<std::int32_t>(result.bytes / table_record_bytes);
    if (!put_count_into_header(writer))
        raise_run_error(error_number::file_access_error);
}

} // namespace

TableWriter create_table()
{
    std::optional<File> file = create_file(table_file_name);
    if (!file)
        raise_run_error(error_number::file_access_error);
    TableWriter writer;
    writer.file = std::move(*file);
    writer.pending.reserve(records_per_block * table_record_bytes);
    std::array<std::uint8_t, table_header_bytes> header = table_header(0);
    IoResult result = write_bytes(writer.file, header.data(), header.size());
    if (!result.ok())
        raise_write_error(result.error_number);
    return writer;
}

bool append_record(TableWriter& writer, const DirectoryRecord& record)
{
    std::vector<std::uint8_t>& image = writer.pending;
    std::size_t start = image.size();
    image.push_back(live_record_flag);
    append_fitted(image, record.file_name, width_of(0));
    append_fitted(image, record.extension, width_of(1));
    append_fitted(image, directory_number_field(record.directory_number), width_of(2));
    append_fitted(image, record.directory_name, width_of(3));
    append_cut(image, record.size, width_of(4));
    append_cut(image, record.file_date, width_of(5));
    append_fitted(image, record.description, width_of(6));
    // A short SIZE or FILEDATE leaves the image short: it is filled to its length at the end.
    std::size_t image_bytes = image.size() - start;
    bool malformed = image_bytes < table_record_bytes;
    image.insert(image.end(), table_record_bytes - image_bytes, ' ');
    ++writer.record_count;
    if (image.size() >= records_per_block * table_record_bytes)
        write_pending_records(writer);
    return malformed;
}

void make_table_durable(TableWriter& writer)
{
    write_pending_records(writer);
    if (!flush_to_disk(writer.file))
        raise_run_error(error_number::file_access_error);
}

void finish_table(TableWriter& writer)
{
    write_pending_records(writer);
    IoResult result = write_bytes(writer.file, &end_of_table_marker, 1);
    if (!result.ok())
        raise_write_error(result.error_number);
    make_table_durable(writer);
    writer.file.close();
}
