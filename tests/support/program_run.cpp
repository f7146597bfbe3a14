/*
 * Runs a program as a child with chosen streams, environment and limits, and collects its output,
 * exit code and ending signal. start_program makes the pipes, forks and applies the setting in the
 * child before the exec; finish_program reads both pipes to their end and then reaps the child.
 * Between the two a caller may act on the running process, for example kill it. Each successful
 * start needs one finish, which closes the read ends.
 */
#include "tests/support/program_run.h"

#include "platform/directory_lock.h"
#include "platform/shared_screen.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <string_view>

extern char** environ;

namespace {
// The environment without descriptor variables, and with those of the setting.
std::vector<std::string> child_environment(const StartSetting& setting)
{
    std::vector<std::string> variables;
    // The equals sign belongs to the prefix, so a variable whose name merely begins the same way
    // is kept.
    std::string screen_prefix = std::string(shared_screen_variable) + "=";
    std::string lock_prefix = std::string(directory_lock_variable) + "=";
    for (char** variable = environ; *variable != nullptr; ++variable)
        if (!std::string_view(*variable).starts_with(screen_prefix) &&
            !std::string_view(*variable).starts_with(lock_prefix))
            variables.emplace_back(*variable);
    if (setting.screen_descriptor)
        variables.push_back(screen_prefix + std::to_string(*setting.screen_descriptor));
    if (setting.lock_variable_value)
        variables.push_back(lock_prefix + *setting.lock_variable_value);
    return variables;
}

// The pointers lead into the given strings, which must stay alive and unchanged until the exec;
// the null at the end is how execve finds the end of the list.
std::vector<char*> pointers_to(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Everything that comes through the descriptor until its writers close it.
std::string read_to_end(int descriptor)
{
    std::string bytes;
    char buffer[4096];
    for (ssize_t count; (count = read(descriptor, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, static_cast<std::size_t>(count));
    close(descriptor);
    return bytes;
}

// In the child: the descriptor to a full device, or closed, as the setting says.
void redirect_output(int descriptor, StandardOutput output)
{
    if (output == StandardOutput::closed) {
        close(descriptor);
    } else if (output == StandardOutput::full_device) {
        int full_device = open("/dev/full", O_WRONLY);
        dup2(full_device, descriptor);
        close(full_device);
    }
}

void set_limit(int resource, std::optional<rlim_t> limit_bytes)
{
    if (!limit_bytes)
        return;
    // Soft and hard limit are set alike, so an unprivileged program cannot raise its own limit
    // again.
    rlimit limit{*limit_bytes, *limit_bytes};
    setrlimit(resource, &limit);
}

// In the child, before the program is started.
void apply_setting(const StartSetting& setting)
{
    redirect_output(STDOUT_FILENO, setting.output);
    redirect_output(STDERR_FILENO, setting.errors);
    if (setting.own_session)
        setsid();
    // Closing wins over an input file, and an input file wins over the null device.
    if (setting.input == StandardInput::closed) {
        close(STDIN_FILENO);
    } else if (setting.input_file || setting.input == StandardInput::null_device) {
        int input = open(setting.input_file.value_or("/dev/null").c_str(), O_RDONLY);
        dup2(input, STDIN_FILENO);
        close(input);
    }
    set_limit(RLIMIT_FSIZE, setting.file_size_limit_bytes);
    set_limit(RLIMIT_AS, setting.address_space_limit_bytes);
    set_limit(RLIMIT_STACK, setting.stack_limit_bytes);
    // A pending alarm outlives the exec.
    if (setting.time_limit_seconds)
        alarm(*setting.time_limit_seconds);
}

// Shrinks the pipe to its least and fills it up to the room; the bytes put in.
std::size_t leave_room_in_pipe(int write_end, std::size_t room_bytes)
{
    // The kernel rounds the size up to at least one page. With a pipe of 4096 bytes and a room of
    // 100, 3996 bytes of filler go in.
    fcntl(write_end, F_SETPIPE_SZ, 1);
    std::size_t filler_bytes =
        static_cast<std::size_t>(fcntl(write_end, F_GETPIPE_SZ)) - room_bytes;
    std::string filler(filler_bytes, '#');
    if (write(write_end, filler.data(), filler.size()) != static_cast<ssize_t>(filler.size()))
        return 0;
    return filler_bytes;
}
} // namespace

StartedProgram start_program(const std::string& program, std::vector<std::string> arguments,
                             const StartSetting& setting)
{
    arguments.insert(arguments.begin(), program);
    std::vector<char*> argv = pointers_to(arguments);
    std::vector<std::string> variables = child_environment(setting);
    std::vector<char*> envp = pointers_to(variables);
    int output_ends[2] = {-1, -1};
    int error_ends[2] = {-1, -1};
    if (pipe2(output_ends, O_CLOEXEC) != 0 || pipe2(error_ends, O_CLOEXEC) != 0)
        return {};
    std::size_t filler_bytes = 0;
    if (setting.output_room_bytes)
        filler_bytes = leave_room_in_pipe(output_ends[1], *setting.output_room_bytes);
    pid_t child = fork();
    if (child == 0) {
        // The duplicates stay open across the exec while the original pipe ends close. This comes
        // before the setting, which may replace the pipe by a full device or close it.
        dup2(output_ends[1], STDOUT_FILENO);
        dup2(error_ends[1], STDERR_FILENO);
        apply_setting(setting);
        execve(program.c_str(), argv.data(), envp.data());
        // Leaves without running the exit handlers or flushing the buffers that the fork copied
        // from the test process.
        _exit(127);
    }
    // The parent's own write ends must go, or reading to the end would wait forever.
    close(output_ends[1]);
    close(error_ends[1]);
    return {child, output_ends[0], error_ends[0], filler_bytes};
}

ProgramRun finish_program(const StartedProgram& started)
{
    ProgramRun run;
    // The filler went into the pipe first, so it is cut from the front.
    run.output = read_to_end(started.output).substr(started.output_filler_bytes);
    run.errors = read_to_end(started.errors);
    int status = 0;
    // Waiting comes after the reading, since a child blocked on a full pipe would never end.
    waitpid(started.process, &status, 0);
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.ending_signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return run;
}

ProgramRun run_program(const std::string& program, std::vector<std::string> arguments,
                       const StartSetting& setting)
{
    return finish_program(start_program(program, std::move(arguments), setting));
}
