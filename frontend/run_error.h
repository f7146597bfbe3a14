#pragma once
// The front end's run-time errors: raised where a failure happens, caught only where the run
// can go on, and decided by their number alone; the drivers' error handlers print them.

#include "platform/files.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace error_number {
constexpr int overflow = 6, subscript_out_of_range = 9, string_too_long = 15;
constexpr int file_not_found = 53, disk_full = 61, input_past_end = 62;
// Standard output or standard error could not be written (the device I/O error).
constexpr int output_failed = 57;
// A finished listing could not be deleted, for a reason other than its being gone.
constexpr int listing_not_deleted = 70;
// A finished listing is kept, not deleted: it changed after it was read (the number is the
// one for a file that something else holds open).
constexpr int listing_changed = 55;
// A file could not be opened, created, read, written, renamed or deleted, or the dupe finder
// could not be started.
constexpr int file_access_error = 75;
// A thread that converted listings ahead failed: its memory ran out, or anything else.
constexpr int out_of_memory = 7, internal_error = 51;
} // namespace error_number

struct RunError {
    int number;
    // For a failed file operation: the file, and the system's errno of the failure.
    std::optional<std::string> file_name = std::nullopt;
    int system_error = 0;
};

[[noreturn]] inline void raise_run_error(int number)
{
    throw RunError{number, std::nullopt, 0};
}

[[noreturn]] inline void raise_file_error(int number, std::string_view file_name, int system_error)
{
    throw RunError{number, std::string(file_name), system_error};
}

// Runs the step and gives back the run-time error that cut it short, as a value; none when
// the step ran to its end. Where a step of one listing fails and the run can go on, the error
// becomes a value here and nowhere else; any other exception passes.
template <typename Step> std::optional<RunError> run_error_of(Step&& step)
{
    try {
        std::forward<Step>(step)();
    } catch (const RunError& error) {
        return error;
    }
    return std::nullopt;
}

// The file of a failed file operation and the system's words for why, e.g.
// "DIR3: Permission denied".
inline std::string failed_file_text(const RunError& error)
{
    return error.file_name.value_or("") + ": " + file_error_text(error.system_error);
}

// A file operation on the named file that must succeed: its failure is the file access error,
// with the system's reason.
inline void require_file_operation(bool succeeded, std::string_view file_name)
{
    if (!succeeded)
        raise_file_error(error_number::file_access_error, file_name, last_file_error());
}

// How the run goes on after an error: with the next listing, by asking the directory range
// again, or not at all.
enum class AfterError { next_listing, ask_range_again, end_program };

// What the run does after an error of this number.
inline AfterError after_error(int number)
{
    switch (number) {
    case error_number::file_not_found:
    case error_number::input_past_end:
    case error_number::string_too_long:
    case error_number::listing_not_deleted:
    case error_number::listing_changed:
        return AfterError::next_listing;
    case error_number::overflow:
        return AfterError::ask_range_again;
    default:
        return AfterError::end_program;
    }
}
