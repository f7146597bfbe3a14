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
    // As ulimit -v and ulimit -s set them; the stack limit is also each new thread's stack.
    std::optional<rlim_t> address_space_limit_bytes = std::nullopt;
    std::optional<rlim_t> stack_limit_bytes = std::nullopt;
    // A session of its own has no controlling terminal, as a job that cron starts.
    bool own_session = false;
    StandardInput input = StandardInput::inherited;
    // When set, standard input reads this file instead.
    std::optional<std::string> input_file = std::nullopt;
    StandardOutput output = StandardOutput::to_the_test;
    StandardOutput errors = StandardOutput::to_the_test;
    // A program still running after this long ends by SIGALRM, so that one that stalls fails
    // its test instead of hanging it.
    std::optional<unsigned> time_limit_seconds = std::nullopt;
    // The standard output takes only so many bytes more until the test reads it: the
    // program's next write waits there.
    std::optional<std::size_t> output_room_bytes = std::nullopt;
};

struct StartedProgram {
    pid_t process = -1;
    int output = -1;                     // the read end of its standard output
    int errors = -1;                     // the read end of its standard error
    std::size_t output_filler_bytes = 0; // put into the output ahead of the program's
};

StartedProgram start_program(const std::string& program, std::vector<std::string> arguments,
                             const StartSetting& setting = {});
ProgramRun finish_program(const StartedProgram& started);
ProgramRun run_program(const std::string& program, std::vector<std::string> arguments,
                       const StartSetting& setting = {});
