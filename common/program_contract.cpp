/*
 * Supplies the parts of the programs' contract that need code: the refusal line of a lock, the
 * removal of old reports, the test for listing names and the group count's text. These functions
 * do not call one another; they share the file names and constants of the header.
 */
#include "common/program_contract.h"

#include "platform/whole_file.h"

#include <algorithm>

namespace {

std::string cannot_be_locked(const std::string& directory, const std::string& reason)
{
    return "The listing directory " + directory +
           " cannot be locked: " + std::string(lock_file_name) + ": " + reason;
}

} // namespace

std::string lock_refusal_line(const DirectoryLock& lock)
{
    std::string directory = working_directory_path();
    switch (lock.outcome()) {
    case LockOutcome::held:
        break;
    case LockOutcome::held_by_another_run:
        return "Another run is using the listing directory " + directory + " (it holds " +
               std::string(lock_file_name) + ").";
    case LockOutcome::not_a_regular_file:
        return cannot_be_locked(directory, "not a regular file");
    case LockOutcome::failed:
        return cannot_be_locked(directory, file_error_text(lock.error_number()));
    }
    return {};
}

bool remove_old_reports()
{
    remove_file_and_its_temporaries(report_file_name);
    if (find_plain_file(report_file_name)) // the report under its name in another case
        delete_file(report_file_name);
    // The answer rests on what still stands, not on whether a deletion worked, so a directory of
    // that name gives false too.
    return !find_plain_file(report_file_name) && !is_directory(report_file_name);
}

bool is_names_mode_listing_name(std::string_view name)
{
    std::string upper = upper_case_name(name);
    std::string_view first_four = std::string_view(upper).substr(0, 4);
    // The minimum keeps the start inside short names: "TOOL.EXE" is read from 5, "AB" from 0.
    // Without it the subtraction would wrap around and substr would throw.
    std::string_view last_three =
        std::string_view(upper).substr(upper.size() - std::min<std::size_t>(upper.size(), 3));
    return first_four != "PAIR" && first_four != "BBS_" && last_three != "EXE" &&
           last_three != "DIZ";
}

std::string group_count_text(std::int64_t group_count)
{
    return std::to_string(group_count) + std::string(group_count_ending);
}
