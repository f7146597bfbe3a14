#pragma once
// The options that pairscan takes beside its command tail and that pruneway --batch passes on
// to it as they were given: one for each export format, then --keep, each made from its
// family's table (common/export_options.h). Both programs read them with the same code into
// the same record; their help lines (common/pass_on_help.h) are made from the same entries.

#include "common/export_options.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

// What the value of a pass-on option is. A file must be named, and not by a path that ends
// in a directory's name.
enum class ValueKind {
    written_file, // a file that pairscan writes, where common/export_targets.h allows it
    read_file,    // a file that pairscan reads: the area map of --areas
    setting,      // how pairscan works: one of the option's words, where it has words
};

struct PassOnOption {
    std::string_view name; // as it is written, such as "--csv"
    ValueKind value_kind;
    std::string_view value_name; // what pairscan's help calls the value: FILE, RULE
    // A word option's words, in the order that its help names them, and the one in force when
    // the option is not given; empty for an option without words or without a default.
    std::span<const std::string_view> words;
    std::string_view default_word;
    std::string_view finder_help; // pairscan's help of the option; a word option's words follow
    std::string_view batch_help;  // pruneway's; empty when the option shares the line before it
    // Takes the value, a file already checked, into the exports; the problem of a value that
    // cannot be used, else empty.
    std::string (*take)(const PassOnOption& option, std::string_view value, ExportOptions& exports);
};

// Every pass-on option, in the order that both help texts list them.
std::span<const PassOnOption> pass_on_options();

// The option of that name, such as "--csv"; nothing for another name.
const PassOnOption* pass_on_option_named(std::string_view name);

// Takes the option's value into the exports and notes it as it was given, to be passed on.
// The problem of a value that cannot be used (no file, a path that ends in a directory's
// name, an unknown rule), else empty. What stands at a path is checked by
// export_files_problem (common/export_targets.h).
std::string take_pass_on_option(const PassOnOption& option, std::string_view value,
                                ExportOptions& exports);

// The words as a choice in a message or a help line, such as "newest, largest or first-area";
// the word marked, when there is one, followed by the mark.
std::string choice_text(std::span<const std::string_view> words, std::string_view marked_word = {},
                        std::string_view mark = {});

// The arguments that hand the options taken on to pairscan: each as it was given, as
// --name=VALUE, in the order given; then each option with a default that was not given, at its
// default, so that the finder works by the defaults that the front end's help names. None when
// no option was taken.
std::vector<std::string> export_arguments(const ExportOptions& exports);
