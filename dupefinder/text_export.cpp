/*
 * Writes the found groups as readable UTF-8 text: a title, each group's lines, the totals, a table
 * of areas and, when a disk context is given, its findings. The title goes to the sink first;
 * write_groups then uses append_group_lines for the groups, and its result is what the totals are
 * summed from, so these can only follow the groups. The rest is gathered in one string and written
 * at the end.
 */
#include "dupefinder/text_export.h"

#include "dupefinder/dupe_totals.h"
#include "dupefinder/export_pieces.h"
#include "dupefinder/export_values.h"
#include "dupefinder/suspect_report.h"
#include "platform/code_page_437.h"

#include <string>

namespace {
constexpr std::size_t area_number_width = 6;
constexpr std::size_t area_name_width = 10;
constexpr std::size_t copies_width = 8;
constexpr std::size_t reclaimable_width = 17;
// The heading is laid out by the widths above: 6 + 2 + 10 + 2 + 8 + 2 + 17 = 47 characters.
// Changing a width means changing it too.
constexpr std::string_view area_table_heading = "  Area  Name          Copies  Reclaimable bytes";

void append_line(std::string& text, std::string_view pc_text)
{
    append_glyphs_in_utf8(text, pc_text);
    text += '\n';
}

// The group's lines as the report writes them.
void append_group_lines(std::string& text, const GroupWalk& walk)
{
    for (std::uint32_t record : walk.records) {
        std::string_view name = field_text(walk.table, record, DirectoryField::filename);
        append_line(text, suspect_line(name, record_member_values(walk.table, record)).text());
    }
    append_line(text, report_separator_line);
}

template <typename Number>
void append_right_aligned(std::string& text, Number number, std::size_t width)
{
    std::string digits;
    append_decimal(digits, number);
    // 42 in a width of 6 gets four blanks; a number wider than its column is written whole and
    // pushes the row out.
    if (digits.size() < width)
        text.append(width - digits.size(), ' ');
    text += digits;
}

void append_total(std::string& text, std::string_view label, std::uint64_t value)
{
    text += label;
    text += ": ";
    append_decimal(text, value);
    text += '\n';
}

void append_totals(std::string& text, const DupeTotals& totals, const DiskContext* disk)
{
    // The value of each entry is a pointer to a member of DupeTotals, so the lines follow
    // total_names in its order.
    for (const TotalName& total : total_names)
        append_total(text, total.label, totals.*total.value);
    if (disk != nullptr)
        append_total(text, reclaimable_by_content_label, totals.reclaimable_bytes_by_content);
}

// A section per class of the check against the disk: its name and count, then a line a
// finding with its area's key and name, the name, the path and what more it says.
void append_disk_sections(std::string& text, const DiskContext& disk)
{
    for (FindingClass finding_class : finding_classes) {
        const std::vector<Finding>& findings = findings_of_class(disk.check, finding_class);
        text += '\n';
        // Written for a class without findings too, with a count of 0.
        append_total(text, finding_class_name(finding_class), findings.size());
        for (const Finding& finding : findings) {
            text += "  " + area_key_of(disk, finding.area) + "  " +
                    disk.check.area_names[finding.area] + "  " + finding.name + "  " + finding.path;
            if (!finding.detail.empty())
                text += "  (" + finding.detail + ")";
            text += '\n';
        }
    }
}

void append_area_row(std::string& text, const AreaTotals& area)
{
    append_right_aligned(text, area.area_number, area_number_width);
    text += "  ";
    std::string name(area.area_name);
    // Cut or padded to 10 before the conversion, while one character is still one byte; in UTF-8 a
    // glyph can take several.
    name.resize(area_name_width, ' ');
    append_glyphs_in_utf8(text, name);
    text += "  ";
    append_right_aligned(text, area.copies, copies_width);
    text += "  ";
    append_right_aligned(text, area.reclaimable_bytes, reclaimable_width);
    text += '\n';
}
} // namespace

void write_text_export(ExportSink& sink, const ExportedGroups& exported, const CalendarDate& today)
{
    std::string text;
    append_line(text, report_title_line(today).text());
    text += '\n';
    write_to_sink(sink, text);
    DupeSummary summary = summary_of(write_groups(sink, exported, append_group_lines));
    text.clear();
    // Without groups, the blank line after the title already stands before the totals.
    if (group_count(exported.groups) > 0)
        text += '\n';
    append_totals(text, summary.totals, exported.disk);
    text += '\n';
    append_line(text, area_table_heading);
    for (const AreaTotals& area : summary.areas)
        append_area_row(text, area);
    if (exported.disk != nullptr)
        append_disk_sections(text, *exported.disk);
    write_to_sink(sink, text);
}
