#pragma once
// The front end's run-time errors: raised where a failure happens, caught only where the run
// can go on, and decided by their number in the main driver's one error handler.

namespace error_number {
constexpr int overflow = 6, subscript_out_of_range = 9, string_too_long = 15;
constexpr int file_not_found = 53, disk_full = 61, input_past_end = 62;
// A file operation of the hand-off failed, or the dupe finder could not be started.
constexpr int file_access_error = 75;
} // namespace error_number

struct RunError {
    int number;
};

[[noreturn]] inline void raise_run_error(int number)
{
    throw RunError{number};
}
