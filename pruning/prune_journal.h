#pragma once
// The journal of the applies made into one holding directory, BBS_PRUNE.LOG: JSON lines,
// each written and synced before the step that it names is made and again once the step is
// done, so that a run cut short anywhere leaves a journal that tells what may have happened.
// A crash can cut only the last line short; reading passes it over, and appending cuts it off
// first.

#include "platform/files.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

constexpr std::string_view journal_file_name = "BBS_PRUNE.LOG";

// Owned by the run that appends to the journal.
struct JournalWriter {
    File file;
    std::string path;
};

// The journal opened to append to, created when missing; nothing when it cannot be, and the
// problem names the file and why.
std::optional<JournalWriter> open_journal(const std::string& path, std::string& problem);

// Writes the record as one line and syncs it; the errno of a failure, or 0.
int append_record(JournalWriter& journal, const nlohmann::json& record);

// Every whole record of the journal, in order; nothing when it cannot be read or a whole line
// is no JSON object, and the problem names the file and why.
std::optional<std::vector<nlohmann::json>> read_journal(const std::string& path,
                                                        std::string& problem);
