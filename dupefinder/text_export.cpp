#include "dupefinder/text_export.h"

#include "dupefinder/dupe_totals.h"
#include "dupefinder/suspect_report.h"
#include "platform/code_page_437.h"

#include <string>

namespace {
constexpr std::size_t area_number_width = 6;
constexpr std::size_t area_name_width = 10;
constexpr std::size_t suspects_width = 8;
constexpr std::size_t reclaimable_width = 17;
constexpr std::string_view area_table_heading = "  Area  Name        Suspects  Reclaimable bytes";

void write_line(ExportSink& sink, std::string& utf8, std::string_view pc_text)
{
    utf8.clear();
    append_glyphs_in_utf8(utf8, pc_text);
    utf8 += '\n';
    write_to_sink(sink, utf8);
}

// The groups' lines as the report writes them.
void write_group_lines(ExportSink& sink, const BoundTable& table, const DupeGroups& groups)
{
    std::string utf8;
    for (std::size_t group = 0; group < group_count(groups); ++group) {
        for (std::uint32_t record : group_members(groups, group)) {
            std::string_view name = field_text(table, record, DirectoryField::filename);
            write_line(sink, utf8, suspect_line(name, record_member_values(table, record)).text());
        }
        write_line(sink, utf8, report_separator_line);
    }
}

void append_right_aligned(std::string& text, const std::string& digits, std::size_t width)
{
    if (digits.size() < width)
        text.append(width - digits.size(), ' ');
    text += digits;
}

void write_totals(ExportSink& sink, const DupeTotals& totals)
{
    write_to_sink(sink, "Groups: " + std::to_string(totals.groups) + "\n");
    write_to_sink(sink, "Suspects: " + std::to_string(totals.suspects) + "\n");
    write_to_sink(sink, "Reclaimable bytes: " + std::to_string(totals.reclaimable_bytes) + "\n");
}

void write_area_row(ExportSink& sink, const AreaTotals& area)
{
    std::string row;
    append_right_aligned(row, std::to_string(area.area_number), area_number_width);
    row += "  ";
    std::string name(area.area_name);
    name.resize(area_name_width, ' ');
    append_glyphs_in_utf8(row, name);
    row += "  ";
    append_right_aligned(row, std::to_string(area.suspects), suspects_width);
    row += "  ";
    append_right_aligned(row, std::to_string(area.reclaimable_bytes), reclaimable_width);
    row += '\n';
    write_to_sink(sink, row);
}
} // namespace

void write_text_export(ExportSink& sink, const BoundTable& table, const DupeGroups& groups,
                       KeepRule keep_rule, const CalendarDate& today)
{
    std::string utf8;
    write_line(sink, utf8, report_title_line(today).text());
    write_to_sink(sink, "\n");
    write_group_lines(sink, table, groups);
    if (group_count(groups) > 0)
        write_to_sink(sink, "\n");
    DupeSummary summary = summarise_dupes(table, groups, keep_rule);
    write_totals(sink, summary.totals);
    write_to_sink(sink, "\n");
    write_to_sink(sink, std::string(area_table_heading) + "\n");
    for (const AreaTotals& area : summary.areas)
        write_area_row(sink, area);
}
