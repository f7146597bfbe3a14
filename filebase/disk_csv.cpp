/*
 * Turns the findings into CSV rows and hands them one at a time to a callback. The file writer is
 * such a callback: it gathers rows into blocks, writes them to a file still being made, and puts
 * that file in place at the end.
 */
#include "filebase/disk_csv.h"

#include "platform/whole_file.h"

#include <optional>

namespace {
// The rows are written to the file in blocks of about this size.
constexpr std::size_t csv_block_bytes = 65536;

std::string size_text(const std::optional<std::uint64_t>& size)
{
    // An absent size gives an empty field, which stays distinct from a size of 0.
    return size ? std::to_string(*size) : std::string();
}

std::string finding_row(const DiskCheck& check, const AreaMap& map, const Finding& finding)
{
    // The fields must be added in the order of the columns in disk_csv_header.
    std::string row;
    add_csv_field(row, finding_class_name(finding.finding_class));
    add_csv_field(row, area_key_text(map.areas[finding.area].key));
    add_csv_field(row, check.area_names[finding.area]);
    add_csv_field(row, finding.name);
    add_csv_field(row, size_text(finding.listed_size));
    add_csv_field(row, size_text(finding.disk_size));
    add_csv_field(row, finding.path);
    add_csv_field(row, finding.detail);
    return row + "\r\n";
}
} // namespace

void add_csv_field(std::string& row, std::string_view field)
{
    // An empty row is taken to hold no field yet, so the first field must not be empty, or the
    // second would get no comma before it.
    if (!row.empty())
        row += ',';
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
        row += field;
        return;
    }
    row += '"';
    // A field say "hi" is written as "say ""hi""".
    for (char character : field) {
        row += character;
        if (character == '"')
            row += '"';
    }
    row += '"';
}

void write_disk_csv_rows(const DiskCheck& check, const AreaMap& map,
                         const std::function<void(std::string_view row)>& write_row)
{
    write_row(disk_csv_header);
    for (FindingClass finding_class : finding_classes)
        for (const Finding& finding : findings_of_class(check, finding_class))
            write_row(finding_row(check, map, finding));
}

bool write_disk_csv_file(const std::string& path, const DiskCheck& check, const AreaMap& map,
                         int& error_number)
{
    WholeFile file = create_whole_file(path);
    if (file.file.is_open()) {
        std::string block;
        write_disk_csv_rows(check, map, [&](std::string_view row) {
            block += row;
            if (block.size() >= csv_block_bytes) {
                write_to_whole_file(file, block);
                block.clear();
            }
        });
        // The rows after the last full block, fewer than csv_block_bytes.
        write_to_whole_file(file, block);
    }
    // Also called when the file could not be created, so that both kinds of failure are reported
    // through the same result and error number.
    bool written = put_whole_file_in_place(file);
    error_number = file.error_number;
    return written;
}
