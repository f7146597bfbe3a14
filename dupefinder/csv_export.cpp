#include "dupefinder/csv_export.h"

#include "dupefinder/export_pieces.h"
#include "dupefinder/member_fields.h"
#include "filebase/disk_csv.h"
#include "filebase/member_on_disk.h"
#include "platform/code_page_437.h"

#include <string>

namespace {
bool holds_comma_or_quote(std::string_view pc_text)
{
    for (char character : pc_text)
        if (character == ',' || character == '"')
            return true;
    return false;
}

// True for a text that a spreadsheet would run as a formula: one that begins with =, +, - or
// @. A tab or CR would do as well, but their bytes show as glyphs, so no field begins with one.
bool reads_as_formula(std::string_view pc_text)
{
    return !pc_text.empty() &&
           std::string_view("=+-@").find(pc_text.front()) != std::string_view::npos;
}

// PC text as a field in UTF-8: quoted when it holds a comma or a quote, its quotes doubled.
// Its glyphs hold no CR or LF, so no other character asks for quotes. A formula gets a leading
// "'", which shows it as the text it is.
void append_text_field(std::string& row, std::string_view pc_text)
{
    bool quoted = holds_comma_or_quote(pc_text);
    if (quoted)
        row += '"';
    if (reads_as_formula(pc_text))
        row += '\'';
    if (!quoted) {
        append_glyphs_in_utf8(row, pc_text);
        return;
    }
    for (std::size_t quote = pc_text.find('"'); quote != std::string_view::npos;
         quote = pc_text.find('"')) {
        append_glyphs_in_utf8(row, pc_text.substr(0, quote + 1));
        row += '"';
        pc_text.remove_prefix(quote + 1);
    }
    append_glyphs_in_utf8(row, pc_text);
    row += '"';
}

constexpr MemberValueFormat csv_values{append_text_field, "", "1", "0"};

// The member's fields of the check against the disk, after today's.
void append_disk_fields(std::string& rows, const DiskContext& disk, const GroupWalk& walk,
                        std::size_t position, std::string_view confidence)
{
    std::uint32_t record = walk.records[position];
    add_csv_field(rows, confidence);
    const DiskFile* file = disk_file_of_record(disk.check, record);
    add_csv_field(rows, file != nullptr ? disk_file_path(disk.check, *file) : std::string());
    add_csv_field(rows, file != nullptr ? std::to_string(file->stamp.size_bytes) : std::string());
    add_csv_field(rows,
                  file != nullptr && file->content ? content_hex(*file->content) : std::string());
    std::optional<bool> same = same_as_kept(disk.check, record, walk.records[walk.kept]);
    add_csv_field(rows, !same ? "" : *same ? "1" : "0");
}

void append_group_rows(std::string& rows, const GroupWalk& walk)
{
    std::string_view confidence;
    if (walk.disk != nullptr)
        confidence = group_confidence_name(
            group_confidence(walk.disk->check, walk.disk->records, walk.records));
    for (std::size_t position = 0; position < walk.members.size(); ++position) {
        MemberRow row{walk.group_number, walk.members[position], position == walk.kept};
        for (const MemberFieldName& field : member_fields) {
            if (field.field != member_fields.front().field)
                rows += ',';
            append_member_value(rows, field.field, csv_values, row);
        }
        if (walk.disk != nullptr)
            append_disk_fields(rows, *walk.disk, walk, position, confidence);
        rows += "\r\n";
    }
}

std::string header_row(const DiskContext* disk)
{
    std::string row;
    for (const MemberFieldName& field : member_fields) {
        if (!row.empty())
            row += ',';
        row += field.name;
    }
    if (disk != nullptr)
        row += ",confidence,disk_path,disk_size,content,same_as_kept";
    return row + "\r\n";
}
} // namespace

void write_csv_export(ExportSink& sink, const ExportedGroups& exported)
{
    write_to_sink(sink, header_row(exported.disk));
    write_groups(sink, exported, append_group_rows);
}
