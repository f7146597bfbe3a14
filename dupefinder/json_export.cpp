/*
 * Writes the export in three steps: the head goes to the sink, write_groups then sends the groups
 * through append_group, and the tail follows with totals and areas. The tail has to come last
 * because its figures are taken from what write_groups returns. The parts about the disk are added
 * only when a disk context is given. Texts from the table pass through append_string, which
 * converts them to UTF-8, while those of the disk check are UTF-8 already.
 */
#include "dupefinder/json_export.h"

#include "dupefinder/dupe_totals.h"
#include "dupefinder/export_pieces.h"
#include "dupefinder/export_values.h"
#include "dupefinder/json_disk.h"
#include "dupefinder/json_text.h"
#include "dupefinder/member_fields.h"
#include "platform/code_page_437.h"

#include <string>

namespace {
// PC text as a JSON string in UTF-8. Its glyphs hold no control code, so only the quote and
// the backslash are escaped.
void append_string(std::string& text, std::string_view pc_text)
{
    text += '"';
    // Stretches without a quote or backslash are converted in one call. For AB"C the quote at
    // index 2 sends out AB, then the backslash and the quote; run_start becomes 3 and the C
    // follows after the loop.
    std::size_t run_start = 0;
    for (std::size_t index = 0; index < pc_text.size(); ++index) {
        char character = pc_text[index];
        if (character != '"' && character != '\\')
            continue;
        append_glyphs_in_utf8(text, pc_text.substr(run_start, index - run_start));
        text += '\\';
        text += character;
        run_start = index + 1;
    }
    append_glyphs_in_utf8(text, pc_text.substr(run_start));
    text += '"';
}

// The words stand without quotes in the output, which makes them JSON literals and not strings.
constexpr MemberValueFormat json_values{append_string, "null", "true", "false"};

// Leaves the object open, so that append_group can add the disk fields before closing it.
void append_member(std::string& text, const MemberRow& row)
{
    char before = '{';
    for (const MemberFieldName& field : member_fields) {
        append_json_key(text, before, field.name);
        append_member_value(text, field.field, json_values, row);
        before = ',';
    }
}

// One group on a line of its own: its members.
void append_group(std::string& text, const GroupWalk& walk)
{
    // The comma belongs to the group that follows, so only number 1 goes without. Numbering must
    // therefore start at 1, or the array would begin with a comma.
    text += walk.group_number == 1 ? "\n{\"members\":[" : ",\n{\"members\":[";
    for (std::size_t position = 0; position < walk.members.size(); ++position) {
        if (position > 0)
            text += ',';
        append_member(text, {walk.group_number, walk.members[position], position == walk.kept});
        // walk.records runs parallel to walk.members: the same position gives the member's record,
        // and walk.kept the record it is compared with.
        if (walk.disk != nullptr)
            append_member_on_disk(text, *walk.disk, walk.records[position],
                                  walk.records[walk.kept]);
        text += '}';
    }
    text += ']';
    if (walk.disk != nullptr)
        append_group_confidence(text, *walk.disk, walk.records);
    text += '}';
}

void append_totals(std::string& text, const DupeTotals& totals, const DiskContext* disk)
{
    char before = '{';
    for (const TotalName& total : total_names) {
        append_json_key(text, before, total.key);
        // Each entry of total_names holds a key and a pointer to the member of DupeTotals that it
        // names.
        append_decimal(text, totals.*total.value);
        before = ',';
    }
    // Without a disk context the key is left out altogether, not written as null.
    if (disk != nullptr) {
        append_json_key(text, ',', reclaimable_by_content_key);
        append_decimal(text, totals.reclaimable_bytes_by_content);
    }
    text += '}';
}

void append_areas(std::string& text, const std::vector<AreaTotals>& areas)
{
    append_json_array(text, areas, [&](const AreaTotals& area) {
        append_json_key(text, '{', "area_number");
        append_decimal(text, area.area_number);
        append_json_key(text, ',', "area_name");
        // This name is in the PC character set; append_json_text would pass its bytes on as if
        // they were UTF-8.
        append_string(text, area.area_name);
        append_json_key(text, ',', "copies");
        append_decimal(text, area.copies);
        append_json_key(text, ',', "reclaimable_bytes");
        append_decimal(text, area.reclaimable_bytes);
        text += '}';
    });
}
} // namespace

void write_json_export(ExportSink& sink, const ExportedGroups& exported, MatchMode match_mode)
{
    // The outer object and the groups array stay open at the end of this first piece; the tail
    // closes both.
    std::string text = "{\"records\":";
    append_decimal(text, exported.table.record_count);
    text += ",\"match\":\"";
    text += match_mode_name(match_mode);
    text += '"';
    text += ",\"groups\":[";
    write_to_sink(sink, text);
    DupeSummary summary = summary_of(write_groups(sink, exported, append_group));
    // Reuses the string, whose first content is already in the sink.
    text = "\n],\"totals\":";
    append_totals(text, summary.totals, exported.disk);
    text += ",\"areas\":";
    append_areas(text, summary.areas);
    if (exported.disk != nullptr) {
        text += ",\n\"disk\":";
        append_disk_object(text, *exported.disk);
    }
    text += "}\n";
    write_to_sink(sink, text);
}
