/*
 * Writes the prune plan as JSON by appending to one text buffer and handing it to the sink after
 * each group, so the text of the whole plan is never held at once. The helpers nest as the output
 * does: a group holds its actions, and an action holds the facts of its copy, of the kept copy and
 * of the listing entry. Braces and commas are placed by hand, so the order of the calls is the
 * order of the output, and some objects are opened in one function and closed in another.
 */
#include "dupefinder/plan_json.h"

#include "dupefinder/command_tail.h"
#include "dupefinder/json_text.h"

namespace {
constexpr char hex_digits[] = "0123456789abcdef";

// append_value runs only when the value is present, so the lambdas passed in may dereference their
// optional without a test of their own.
void append_null_or(std::string& text, bool present, const auto& append_value)
{
    if (present)
        append_value();
    else
        text += "null";
}

// The fields of a copy's area and file, without the braces.
void append_copy_fields(std::string& text, char before, const PlanCopy& copy)
{
    // The character in before opens the object when it is a brace; the caller has to add the
    // closing one.
    append_json_key(text, before, "area_key");
    append_json_text(text, copy.area_key);
    append_json_key(text, ',', "area_name");
    append_json_text(text, copy.area_name);
    const std::optional<PlanFile>& file = copy.file;
    append_json_key(text, ',', "path");
    append_null_or(text, file.has_value(), [&] { append_json_text(text, file->path); });
    append_json_key(text, ',', "size");
    // Without a file the key is still written and an empty optional is passed on, so a copy has
    // the same set of keys whether or not it is on disk.
    append_json_number(text, file ? std::optional(file->size_bytes) : std::nullopt);
    append_json_key(text, ',', "mtime_ns");
    append_json_number(text, file ? std::optional(file->modified_nanoseconds) : std::nullopt);
    append_json_key(text, ',', "device");
    append_json_number(text, file ? std::optional(file->device) : std::nullopt);
    append_json_key(text, ',', "inode");
    append_json_number(text, file ? std::optional(file->inode) : std::nullopt);
    append_json_key(text, ',', "content");
    // The content can be missing even when the file is there, so both are tested, the file first.
    append_null_or(text, file && file->content,
                   [&] { append_json_text(text, content_hex(*file->content)); });
}

void append_facts(std::string& text, const std::optional<PlanCopy>& copy)
{
    append_null_or(text, copy.has_value(), [&] {
        append_copy_fields(text, '{', *copy);
        text += '}';
    });
}

// Hex keeps the exact bytes of an entry line, which need not be valid UTF-8 as JSON text must be.
// Each byte gives two digits, and empty input gives an empty string.
std::string hex_of(std::string_view bytes)
{
    std::string hex;
    for (char byte : bytes) {
        // The cast keeps the index in range where char is signed: byte 0xE9 would be negative and
        // index before the array. As unsigned it gives 14 and 9, written as e9.
        hex += hex_digits[static_cast<unsigned char>(byte) >> 4];
        hex += hex_digits[static_cast<unsigned char>(byte) & 0xf];
    }
    return hex;
}

// Where the line was not found once, its number is 0, its bytes empty and it has no
// continuation lines: no line that an apply could take out.
void append_listing(std::string& text, const std::optional<PlanListing>& listing)
{
    append_null_or(text, listing.has_value(), [&] {
        append_json_key(text, '{', "path");
        append_json_text(text, listing->path);
        append_json_key(text, ',', "line");
        append_decimal(text, listing->line_number);
        append_json_key(text, ',', "bytes");
        append_json_text(text, hex_of(listing->bytes));
        append_json_key(text, ',', "continuation_lines");
        append_decimal(text, listing->continuation_lines);
        text += '}';
    });
}

// The kept copy's facts are repeated in each action of the group, so that an action can be checked
// without looking elsewhere. They are null when the group keeps no copy.
void append_action(std::string& text, const PlannedCopy& planned,
                   const std::optional<PlanCopy>& keep)
{
    append_copy_fields(text, '{', planned.copy);
    bool removed = planned.decision.action == PlanAction::remove;
    append_json_key(text, ',', "action");
    // Any decision other than remove is written as review, and only a review carries a reason key.
    text += removed ? "\"remove\"" : "\"review\"";
    if (!removed) {
        append_json_key(text, ',', "reason");
        append_json_text(text, review_reason_text(planned.decision.reason));
    }
    append_json_key(text, ',', "kept");
    append_facts(text, keep);
    append_json_key(text, ',', "listing");
    append_listing(text, planned.listing);
    text += '}';
}

void append_group(std::string& text, const PlannedGroup& group)
{
    append_json_key(text, '{', "group");
    append_decimal(text, group.group_number);
    append_json_key(text, ',', "name");
    append_json_text(text, group.name);
    append_json_key(text, ',', "keep");
    append_facts(text, group.keep);
    append_json_key(text, ',', "actions");
    append_json_array(text, group.copies, [&](const PlannedCopy& planned) {
        append_action(text, planned, group.keep);
    });
    text += '}';
}

// Leaves the outermost object open: write_plan_json adds the groups and totals to it and writes
// its closing brace.
void append_heading(std::string& text, const PlanHeading& heading)
{
    append_json_key(text, '{', "format");
    append_json_text(text, plan_format_name);
    append_json_key(text, ',', "version");
    append_decimal(text, plan_format_version);
    append_json_key(text, ',', "command_line");
    append_json_array(text, heading.command_line,
                      [&](const std::string& argument) { append_json_text(text, argument); });
    append_json_key(text, ',', "made");
    append_json_text(text, heading.made);
    append_json_key(text, ',', "listing_directory");
    append_json_text(text, heading.listing_directory);
    append_json_key(text, ',', "match");
    append_json_text(text, match_mode_name(heading.match_mode));
    append_json_key(text, ',', "keep");
    append_json_text(text, keep_rule_name(heading.keep_rule));
    append_json_key(text, ',', "protect");
    append_json_array(text, heading.protected_areas,
                      [&](const std::string& key) { append_json_text(text, key); });
}

void append_totals(std::string& text, const PlanTotals& totals)
{
    append_json_key(text, '{', "groups");
    append_decimal(text, totals.groups);
    append_json_key(text, ',', "remove_files");
    append_decimal(text, totals.remove_files);
    append_json_key(text, ',', "remove_bytes");
    append_decimal(text, totals.remove_bytes);
    append_json_key(text, ',', "review_groups");
    append_decimal(text, totals.review_groups);
    text += '}';
}
} // namespace

void write_plan_json(ExportSink& sink, const PrunePlan& plan)
{
    std::string text;
    append_heading(text, plan.heading);
    append_json_key(text, ',', "groups");
    text += '[';
    for (const PlannedGroup& group : plan.groups) {
        // Comparing addresses finds the first group, which gets no comma before it. Two groups
        // come out as a bracket, a newline, the first group, a comma and newline, then the second.
        text += &group == &plan.groups.front() ? "\n" : ",\n";
        append_group(text, group);
        write_to_sink(sink, text);
        // Without this the text already sent would go out again with the next group. The first
        // write also carries the heading.
        text.clear();
    }
    // With no groups nothing has been sent yet, so the heading is still in the buffer and goes out
    // with the totals, around an array holding only a newline.
    text += "\n],\"totals\":";
    append_totals(text, plan.totals);
    text += "}\n";
    write_to_sink(sink, text);
}
