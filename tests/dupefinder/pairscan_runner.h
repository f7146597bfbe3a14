#pragma once
// Starting the program pairscan in the working directory as an operator or the front end
// starts it, and what it left when it ended.

#include <sys/resource.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ProgramRun {
    int exit_code = -1;
    int ending_signal = 0;
    std::string output; // standard output
    std::string errors; // standard error
};

// What a test sets for one start of pairscan besides its arguments.
struct StartSetting {
    std::optional<int> screen_descriptor = std::nullopt;
    std::optional<std::string> lock_variable_value = std::nullopt;
    std::optional<rlim_t> file_size_limit_bytes = std::nullopt;
};

struct StartedProgram {
    pid_t process = -1;
    int output = -1; // the read end of its standard output
    int errors = -1; // the read end of its standard error
};

StartedProgram start_pairscan(std::vector<std::string> arguments, const StartSetting& setting = {});
ProgramRun finish_pairscan(const StartedProgram& started);
ProgramRun run_pairscan(std::vector<std::string> arguments, const StartSetting& setting = {});

// Sends the signal as soon as a file whose name begins with the prefix is written in the
// directory.
void signal_while_written(const StartedProgram& started, int signal_number,
                          const std::string& directory, std::string_view name_prefix);

// Today's date as the report's title writes it.
std::string todays_date_text();
