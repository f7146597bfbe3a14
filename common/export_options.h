#pragma once
// The exports of the dupe groups that pairscan writes after its report when its command line
// asks for them: --csv=FILE, --json=FILE, --text=FILE and --keep=RULE, each one argument,
// before or after the access token. pairscan takes them out of its arguments before it forms
// the command tail; pruneway's batch run checks them before it touches anything and passes
// them on, so both read them here.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

constexpr std::string_view csv_option = "--csv";
constexpr std::string_view json_option = "--json";
constexpr std::string_view text_option = "--text";
constexpr std::string_view keep_option = "--keep";

enum class ExportFormat { csv, json, text };

// The copy of each dupe group that the exports suggest keeping.
// newest: the latest real date, then the largest size, then the lowest area number.
// largest: the largest size, then the latest real date, then the lowest area number.
// first_area: the lowest area number.
// A member without a real date or a numeric size ranks below every one with; the first in
// report order wins what is still tied.
enum class KeepRule { newest, largest, first_area };

struct ExportFile {
    ExportFormat format;
    std::string path;
};

// Owned by the program that reads them; fixed once from its command line.
struct ExportOptions {
    std::vector<ExportFile> files; // a format asked for twice takes its later file
    KeepRule keep_rule = KeepRule::newest;
};

// The rule of its option name: "newest", "largest" or "first-area"; nothing for another name.
std::optional<KeepRule> keep_rule_named(std::string_view name);
std::string_view keep_rule_name(KeepRule keep_rule);

// Takes the argument into the exports when it is an export option ("--csv=FILE" or "--csv"
// alone, which has no file); false for another argument. A value that cannot be used (no
// file, a path that ends in a directory's name, an unknown rule) leaves its one-line problem;
// an empty problem means none. What stands at the path is checked by export_files_problem
// (common/export_targets.h).
bool take_export_argument(std::string_view argument, ExportOptions& exports, std::string& problem);

// True for an export option's name alone, such as "--csv": its value may be the next argument.
bool is_export_option(std::string_view argument);

// The arguments that ask pairscan for these exports: one a file, then the keep rule.
std::vector<std::string> export_arguments(const ExportOptions& exports);

// Deletes the files of the exports asked for and the temporary files of them that interrupted
// runs left, so that after a failure no export of an earlier run passes for this one's.
void remove_old_exports(const ExportOptions& exports);

// The option that asks for the format, such as "--csv".
std::string_view option_of(ExportFormat format);
// The format's name in messages, such as "CSV".
std::string_view format_name(ExportFormat format);
