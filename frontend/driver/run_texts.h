#pragma once
// The operator's texts of a run's errors and of its end, which the screen shows and the batch
// run writes as lines; each is said once, here.

#include <string_view>

namespace run_text {
// The error handler's lines.
constexpr std::string_view read_errors_before_name = "READ ERRORS in ";
constexpr std::string_view read_errors_after_name = "  not a valid DIR";
constexpr std::string_view not_deleted_after_name = "  not deleted - ";
constexpr std::string_view changed_after_name = "  changed while read - kept";
constexpr std::string_view disk_full = "Disk full... Cannot continue";
constexpr std::string_view unidentified_error = "     Unidentified Error...Quitting";

// The dupe finder's step and the closing summary.
constexpr std::string_view finder_not_run = "Few records processed - finder not run.";
constexpr std::string_view finder_not_prepared = "The suspicious file list cannot be prepared.";
constexpr std::string_view records_processed = "file descriptions processed to BBS_dirs.dbf.";
constexpr std::string_view groups_noted = "dupe groups noted.";
constexpr std::string_view finder_failed = "Dupe finder failed - BBS_DIRS.DUP not written.";
constexpr std::string_view format_error_first =
    "Files were encountered which were not of the correct format.";
constexpr std::string_view format_error_second =
    "To process NAMES, this directory must be clear of unrelated files.";
} // namespace run_text
