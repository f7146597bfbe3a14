#include "dupefinder/csv_export.h"

#include "dupefinder/dupe_member.h"
#include "platform/code_page_437.h"

#include <array>
#include <string>

namespace {
constexpr std::array<std::string_view, 9> column_names = {
    "group", "name", "ext", "area_number", "area_name", "size", "date", "description", "keep"};

// One row's fields as they are added, separated by commas.
struct CsvRow {
    std::string text;
    std::string utf8; // the text field being converted
    bool first_field = true;

    // A field quoted when it holds a comma, a quote, CR or LF; its quotes doubled.
    void add(std::string_view field)
    {
        if (!first_field)
            text += ',';
        first_field = false;
        if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
            text += field;
            return;
        }
        text += '"';
        for (char character : field) {
            if (character == '"')
                text += '"';
            text += character;
        }
        text += '"';
    }
    void add_pc_text(std::string_view pc_text)
    {
        utf8.clear();
        append_glyphs_in_utf8(utf8, pc_text);
        add(utf8);
    }
    void end(ExportSink& sink)
    {
        text += "\r\n";
        write_to_sink(sink, text);
        text.clear();
        first_field = true;
    }
};

void add_member(CsvRow& row, std::size_t group_number, const DupeMember& member, bool kept)
{
    row.add(std::to_string(group_number));
    row.add_pc_text(member.name);
    row.add_pc_text(member.ext);
    row.add(std::to_string(member.area_number));
    row.add_pc_text(member.area_name);
    row.add(member.size_bytes ? std::to_string(*member.size_bytes) : "");
    row.add(member.date ? iso_date_text(*member.date) : "");
    row.add_pc_text(member.description);
    row.add(kept ? "1" : "0");
}
} // namespace

void write_csv_export(ExportSink& sink, const BoundTable& table, const DupeGroups& groups,
                      KeepRule keep_rule)
{
    CsvRow row;
    for (std::string_view name : column_names)
        row.add(name);
    row.end(sink);
    for (std::size_t group = 0; group < group_count(groups); ++group) {
        std::span<const std::uint32_t> members = group_members(groups, group);
        std::size_t kept = kept_member(table, members, keep_rule);
        for (std::size_t position = 0; position < members.size(); ++position) {
            add_member(row, group + 1, read_dupe_member(table, members[position]),
                       position == kept);
            row.end(sink);
        }
    }
}
