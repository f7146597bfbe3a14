#pragma once
// Starting a program of the project as an operator, a scheduled job or the front end starts
// it, and what it left when it ended: its status and what it wrote on its standard output
// and standard error.

#include <sys/resource.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

struct ProgramRun {
    int exit_code = -1;
    int ending_signal = 0;
    std::string output; // standard output
    std::string errors; // standard error
};

// What the program's standard input is: the test's own, /dev/null, or none at all.
enum class StandardInput { inherited, null_device, closed };
// Where its standard output or standard error goes: to the test, to a device that is always
// full (/dev/full), or nowhere, closed.
enum class StandardOutput { to_the_test, full_device, closed };

// What a test sets for one start besides the arguments.
struct StartSetting {
    std::optional<int> screen_descriptor = std::nullopt;
    std::optional<std::string> lock_variable_value = std::nullopt;
    std::optional<rlim_t> file_size_limit_bytes = std::nullopt;
    // A session of its own has no controlling terminal, as a job that cron starts.
    bool own_session = false;
    StandardInput input = StandardInput::inherited;
    StandardOutput output = StandardOutput::to_the_test;
    StandardOutput errors = StandardOutput::to_the_test;
    // A program still running after this long ends by SIGALRM, so that one that stalls fails
    // its test instead of hanging it.
    std::optional<unsigned> time_limit_seconds = std::nullopt;
};

struct StartedProgram {
    pid_t process = -1;
    int output = -1; // the read end of its standard output
    int errors = -1; // the read end of its standard error
};

StartedProgram start_program(const std::string& program, std::vector<std::string> arguments,
                             const StartSetting& setting = {});
ProgramRun finish_program(const StartedProgram& started);
ProgramRun run_program(const std::string& program, std::vector<std::string> arguments,
                       const StartSetting& setting = {});
