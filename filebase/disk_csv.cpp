#include "filebase/disk_csv.h"

#include "platform/whole_file.h"

#include <optional>

namespace {
// The rows are written to the file in blocks of about this size.
constexpr std::size_t csv_block_bytes = 65536;

// Adds a field to the row, after a comma unless it is the first; quoted, its quotes doubled,
// when it holds a comma, a quote, CR or LF.
void add_field(std::string& row, std::string_view field)
{
    if (!row.empty())
        row += ',';
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
        row += field;
        return;
    }
    row += '"';
    for (char character : field) {
        row += character;
        if (character == '"')
            row += '"';
    }
    row += '"';
}

std::string size_text(const std::optional<std::uint64_t>& size)
{
    return size ? std::to_string(*size) : std::string();
}

std::string finding_row(const DiskCheck& check, const AreaMap& map, const Finding& finding)
{
    std::string row;
    add_field(row, finding_class_name(finding.finding_class));
    add_field(row, area_key_text(map.areas[finding.area].key));
    add_field(row, check.area_names[finding.area]);
    add_field(row, finding.name);
    add_field(row, size_text(finding.listed_size));
    add_field(row, size_text(finding.disk_size));
    add_field(row, finding.path);
    add_field(row, finding.detail);
    return row + "\r\n";
}
} // namespace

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
        write_to_whole_file(file, block);
    }
    bool written = put_whole_file_in_place(file);
    error_number = file.error_number;
    return written;
}
