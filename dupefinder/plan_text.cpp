/*
 * Turns a finished prune plan into text: heading, groups, totals. Decisions and totals are taken
 * from the plan as they stand, so both must be filled in before write_plan_text is called. The
 * helpers build strings, and only write_plan_text hands them to the sink, one group at a time.
 */
#include "dupefinder/plan_text.h"

#include "dupefinder/command_tail.h"
#include "dupefinder/export_values.h"

namespace {
// The three labels and the indent are all 12 characters wide, so that paths and details line up in
// one column; a change to one needs the others changed too.
constexpr std::string_view keeping_label = "  Keeping:  ";
constexpr std::string_view removing_label = "  Removing: ";
constexpr std::string_view review_label = "  Review:   ";
constexpr std::string_view detail_indent = "            ";

// "3 files", "1 file".
std::string counted(std::uint64_t count, std::string_view one, std::string_view more)
{
    std::string text;
    append_decimal(text, count);
    text += ' ';
    // Only exactly 1 takes the singular, so zero reads "0 files".
    text += count == 1 ? one : more;
    return text;
}

// The copy's file with its size and area, or its name and area when it is not on disk.
std::string copy_text(const PlanCopy& copy)
{
    // The blank belongs to the name: key "12" without a name gives "area 12", with the name
    // "Tools" it gives "area 12 Tools".
    std::string area =
        "area " + copy.area_key + (copy.area_name.empty() ? "" : " ") + copy.area_name;
    if (!copy.file)
        return copy.name + " (" + area + ")";
    return copy.file->path + " (" + counted(copy.file->size_bytes, "byte", "bytes") + ", " + area +
           ")";
}

// Where the copy's entry is taken out of its listing.
std::string listing_text(const std::optional<PlanListing>& listing)
{
    if (!listing)
        return "no listing of its area is there";
    std::string text = "its entry: line ";
    append_decimal(text, listing->line_number);
    text += " of " + listing->path;
    if (listing->continuation_lines > 0)
        text += ", and " + counted(listing->continuation_lines, "continuation line after it",
                                   "continuation lines after it");
    return text;
}

void append_copy_line(std::string& text, const PlannedCopy& planned)
{
    // A removed copy takes two lines, the file and then its listing entry. A copy for review takes
    // one, with the reason behind the colon.
    if (planned.decision.action == PlanAction::remove) {
        text += std::string(removing_label) + copy_text(planned.copy) + "\n";
        text += std::string(detail_indent) + listing_text(planned.listing) + "\n";
        return;
    }
    text += std::string(review_label) + copy_text(planned.copy) + ": " +
            std::string(review_reason_text(planned.decision.reason)) + "\n";
}

void append_group(std::string& text, const PlannedGroup& group)
{
    text += "\nGroup ";
    append_decimal(text, group.group_number);
    text += ": " + group.name + "\n";
    text += std::string(keeping_label) +
            (group.keep ? copy_text(*group.keep) : std::string("nothing: no copy is on disk")) +
            "\n";
    for (const PlannedCopy& planned : group.copies)
        append_copy_line(text, planned);
}

std::string heading_text(const PlanHeading& heading)
{
    std::string protect;
    for (const std::string& key : heading.protected_areas)
        protect += (protect.empty() ? "" : ", ") + key;
    return "Prune plan of " + heading.listing_directory + ", made " + heading.made + "\n" +
           "Names matched: " + std::string(match_mode_name(heading.match_mode)) +
           "; copy kept: " + std::string(keep_rule_name(heading.keep_rule)) +
           "; protected areas: " + (protect.empty() ? std::string("none") : protect) + "\n";
}

std::string totals_text(const PlanTotals& totals)
{
    return "\nGroups: " + std::to_string(totals.groups) +
           "\nTo remove: " + counted(totals.remove_files, "file", "files") + ", " +
           counted(totals.remove_bytes, "byte", "bytes") +
           "\nGroups for review: " + std::to_string(totals.review_groups) + "\n";
}
} // namespace

void write_plan_text(ExportSink& sink, const PrunePlan& plan)
{
    write_to_sink(sink, heading_text(plan.heading));
    std::string text;
    // The string is cleared after each group, so memory holds the text of one group at a time,
    // however long the plan is.
    for (const PlannedGroup& group : plan.groups) {
        append_group(text, group);
        write_to_sink(sink, text);
        text.clear();
    }
    write_to_sink(sink, totals_text(plan.totals));
}
