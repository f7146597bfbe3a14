/*
 * Turns a plan file into typed actions, or into one line that says why it cannot be used. The file
 * is read whole, parsed as JSON and walked from the document through its groups to each action,
 * with small field helpers that throw PlanFault at the first value that does not fit.
 * read_prune_plan catches these faults and the JSON library's own, so a caller gets a complete
 * plan or none. The plan's hash is taken over the very bytes that were parsed.
 */
#include "pruning/prune_plan.h"

#include "filebase/content_hash.h"
#include "platform/files.h"
#include "platform/path_files.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <stdexcept>

namespace {

using nlohmann::json;

constexpr std::string_view plan_format = "pairscan-prune-plan";
constexpr int plan_version = 1;

// A value of the plan that is not what the format says.
struct PlanFault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A member that is present but null is returned as it is, so callers for whom null has a meaning
// test for it themselves. The reference points into the object and lives no longer than it.
const json& field(const json& object, const char* name)
{
    if (!object.is_object() || !object.contains(name))
        throw PlanFault(std::string("no \"") + name + "\"");
    return object.at(name);
}

template <typename Number> Number number_field(const json& object, const char* name)
{
    const json& value = field(object, name);
    // A number written as 3.0 is refused too, since the library parses it as floating point.
    if (!value.is_number_integer())
        throw PlanFault(std::string("\"") + name + "\" is no whole number");
    return value.get<Number>();
}

std::string text_field(const json& object, const char* name)
{
    const json& value = field(object, name);
    if (!value.is_string())
        throw PlanFault(std::string("\"") + name + "\" is no text");
    return value.get<std::string>();
}

// Bytes from hexadecimal digits, two a byte.
std::string bytes_of_hex(const std::string& hex)
{
    auto digit = [&](char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        throw PlanFault("\"bytes\" is no hexadecimal text");
    };
    // Checked before the loop, which reads digits in pairs and would run past the last one of an
    // odd text.
    if (hex.size() % 2 != 0)
        throw PlanFault("\"bytes\" is no hexadecimal text");
    std::string bytes;
    // "4a" gives 4 * 16 + 10 = 74, the one byte "J".
    for (std::size_t at = 0; at < hex.size(); at += 2)
        bytes += static_cast<char>(digit(hex[at]) * 16 + digit(hex[at + 1]));
    return bytes;
}

FileFacts facts_of(const json& object)
{
    FileFacts facts;
    facts.area_key = text_field(object, "area_key");
    facts.area_name = text_field(object, "area_name");
    // A null path marks a member that was not on disk: size, times and identity are then not asked
    // for and keep their zeros. The key itself must still be there.
    if (field(object, "path").is_null())
        return facts;
    facts.path = text_field(object, "path");
    facts.size = number_field<std::uint64_t>(object, "size");
    facts.mtime_ns = number_field<std::int64_t>(object, "mtime_ns");
    facts.device = number_field<std::uint64_t>(object, "device");
    facts.inode = number_field<std::uint64_t>(object, "inode");
    // A file without a recorded hash is accepted here, but check_removal will not let a copy go
    // when either side lacks one.
    if (!field(object, "content").is_null())
        facts.content = text_field(object, "content");
    return facts;
}

std::optional<ListingEntry> listing_of(const json& value)
{
    if (value.is_null())
        return std::nullopt;
    return ListingEntry{text_field(value, "path"), number_field<std::uint64_t>(value, "line"),
                        bytes_of_hex(text_field(value, "bytes")),
                        number_field<std::uint64_t>(value, "continuation_lines")};
}

PlanAction action_of(const json& object, int group)
{
    PlanAction action;
    std::string kind = text_field(object, "action");
    // An unknown action refuses the whole plan instead of being passed over.
    if (kind != "remove" && kind != "review")
        throw PlanFault("an action is neither \"remove\" nor \"review\"");
    action.action = kind == "remove" ? PlannedAction::remove : PlannedAction::review;
    if (action.action == PlannedAction::review)
        action.reason = text_field(object, "reason");
    action.group = group;
    action.copy = facts_of(object);
    const json& kept = field(object, "kept");
    // Without a kept file the action is still read; check_removal then refuses the removal.
    if (!kept.is_null())
        action.kept = facts_of(kept);
    action.listing = listing_of(field(object, "listing"));
    return action;
}

PrunePlan plan_of(const json& document)
{
    // The object test comes first because value() throws on anything else. Format and version are
    // settled before the other fields, so a foreign file is named as such and not by some missing
    // field.
    if (!document.is_object() || document.value("format", "") != plan_format)
        throw PlanFault("not a pairscan prune plan");
    if (number_field<int>(document, "version") != plan_version)
        throw PlanFault("a prune plan of another version");
    PrunePlan plan;
    plan.listing_directory = text_field(document, "listing_directory");
    for (const json& group : field(document, "groups")) {
        // The plan's list of actions is flat, so each action carries its group's number: two
        // actions in group 1 and one in group 2 give 1, 1, 2.
        int number = number_field<int>(group, "group");
        for (const json& action : field(group, "actions"))
            plan.actions.push_back(action_of(action, number));
    }
    return plan;
}

} // namespace

PlanReading read_prune_plan(const std::string& path)
{
    OpenedFile opened = open_file_itself(path);
    std::optional<std::string> bytes;
    if (opened.error_number == 0)
        bytes = read_all_bytes(opened.file);
    if (!bytes)
        return {std::nullopt,
                path + ": " + file_error_text(opened.error_number ? opened.error_number : errno)};
    try {
        // Unlike the journal's parse, this one throws on malformed text, which the first handler
        // below turns into the problem.
        PrunePlan plan = plan_of(json::parse(*bytes));
        plan.path = path;
        ContentHasher hasher;
        hasher.add(*bytes);
        plan.content = content_hex(hasher.hash());
        return {std::move(plan), {}};
    } catch (const json::exception& fault) {
        return {std::nullopt, path + ": not a prune plan (" + std::string(fault.what()) + ")"};
    } catch (const PlanFault& fault) {
        return {std::nullopt, path + ": " + fault.what()};
    }
}
