#pragma once
// The exports of the dupe groups that pairscan writes after its report, and the rule of the
// copy that they mark to keep: each format and each rule declared once, in the tables here.
// Their options (--csv=FILE, --json=FILE, --text=FILE, --plan=FILE, --keep=RULE, ...) are read
// and passed on through common/pass_on_options.h.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// disk_csv: the findings of the check against the disk, which --areas asks for. plan: the
// prune plan, what to remove and what to review, as JSON; plan_text: the same for a person.
enum class ExportFormat { csv, json, text, disk_csv, plan, plan_text };

// Whether a format is made from the check against the disk, and so needs --areas.
enum class AreaMapNeed { none, needed };

// One export format: its option, its name in messages, the help line of its option in
// pairscan's help, and whether it needs the area map. batch_help is pruneway's line of the
// formats from this one on; empty when the format shares the line of the one before it.
struct ExportFormatEntry {
    ExportFormat format;
    std::string_view option;
    std::string_view name;
    std::string_view help;
    AreaMapNeed area_map_need = AreaMapNeed::none;
    std::string_view batch_help = {};
};

// Every export format, in the order that both help texts list them. pairscan writes each
// through its writer (dupefinder/export_files.cpp).
inline constexpr ExportFormatEntry export_formats[] = {
    {ExportFormat::csv, "--csv", "CSV",
     "one row per suspect, with a header row; a text that begins with =, +, -, @, a tab or CR "
     "gets a leading ', so it is no formula",
     AreaMapNeed::none, "export the dupe groups, as pairscan does"},
    {ExportFormat::json, "--json", "JSON", "the groups, their totals and the areas"},
    {ExportFormat::text, "--text", "text",
     "the report's lines in UTF-8, then the totals and the areas"},
    {ExportFormat::disk_csv, "--disk-csv", "disk CSV",
     "the findings of the check against the disk of --areas", AreaMapNeed::needed},
    {ExportFormat::plan, "--plan", "prune plan",
     "the prune plan in JSON: per group the copy to keep, remove for each copy of its "
     "content, review for the others (needs --areas)",
     AreaMapNeed::needed, "the prune plan in JSON and as text, as pairscan writes them"},
    {ExportFormat::plan_text, "--plan-text", "prune plan text",
     "the prune plan as UTF-8 text, to read before saying yes (needs --areas)",
     AreaMapNeed::needed},
};

// The copy of each dupe group that the exports suggest keeping.
// newest: the latest real date, then the largest size, then the lowest area number.
// largest: the largest size, then the latest real date, then the lowest area number.
// first_area: the lowest area number.
// A member without a real date or a numeric size ranks below every one with; the first in
// report order wins what is still tied.
enum class KeepRule { newest, largest, first_area };

struct KeepRuleEntry {
    KeepRule rule;
    std::string_view name; // the option's value that chooses it
};

// Every keep rule, in the order that the help and the messages name them.
inline constexpr KeepRuleEntry keep_rules[] = {
    {KeepRule::newest, "newest"},
    {KeepRule::largest, "largest"},
    {KeepRule::first_area, "first-area"},
};

constexpr KeepRule default_keep_rule = KeepRule::newest;

struct ExportFile {
    ExportFormat format;
    std::string path;
};

// The value of a pass-on option as it was given, to be handed on as it came.
struct GivenOption {
    std::string_view name; // the option's name, such as "--csv"
    std::string value;
};

// Owned by the program that reads them; fixed once from its command line.
struct ExportOptions {
    std::vector<ExportFile> files; // a format asked for twice takes its later file
    KeepRule keep_rule = default_keep_rule;
    std::vector<GivenOption> given{}; // every pass-on option taken, in the order given
    std::string area_map{}; // the area map of --areas=FILE; empty: no check against the disk
    // The area keys of --protect, as given: no copy in these areas is ever planned for removal.
    std::vector<std::string> protected_areas{};
};

// The option that names the areas whose copies a prune plan never removes.
constexpr std::string_view protect_option = "--protect";

// The problem of an export or an option that needs the check against the disk when no area
// map is given, else empty.
std::string disk_check_problem(const ExportOptions& exports);

// The rule of its option name: "newest", "largest" or "first-area"; nothing for another name.
std::optional<KeepRule> keep_rule_named(std::string_view name);

// The rule's option name, such as "first-area".
constexpr std::string_view keep_rule_name(KeepRule keep_rule)
{
    for (const KeepRuleEntry& entry : keep_rules)
        if (entry.rule == keep_rule)
            return entry.name;
    return {};
}

// Deletes the files of the exports asked for and the temporary files of them that interrupted
// runs left, so that after a failure no export of an earlier run passes for this one's.
void remove_old_exports(const ExportOptions& exports);

// The option that asks for the format, such as "--csv".
std::string_view option_of(ExportFormat format);
// The format's name in messages, such as "CSV".
std::string_view format_name(ExportFormat format);
