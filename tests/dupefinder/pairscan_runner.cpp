#include "tests/dupefinder/pairscan_runner.h"

#include "common/program_contract.h"
#include "platform/shared_screen.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <ctime>

extern char** environ;

namespace {
// The environment without descriptor variables, and with those of the setting.
std::vector<std::string> child_environment(const StartSetting& setting)
{
    std::vector<std::string> variables;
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
} // namespace

StartedProgram start_pairscan(std::vector<std::string> arguments, const StartSetting& setting)
{
    arguments.insert(arguments.begin(), PAIRSCAN_PROGRAM);
    std::vector<char*> argv = pointers_to(arguments);
    std::vector<std::string> variables = child_environment(setting);
    std::vector<char*> envp = pointers_to(variables);
    int output_ends[2];
    int error_ends[2];
    EXPECT_EQ(pipe2(output_ends, O_CLOEXEC), 0);
    EXPECT_EQ(pipe2(error_ends, O_CLOEXEC), 0);
    pid_t child = fork();
    if (child == 0) {
        dup2(output_ends[1], STDOUT_FILENO);
        dup2(error_ends[1], STDERR_FILENO);
        if (setting.file_size_limit_bytes) {
            rlimit limit{*setting.file_size_limit_bytes, *setting.file_size_limit_bytes};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        execve(PAIRSCAN_PROGRAM, argv.data(), envp.data());
        _exit(127);
    }
    close(output_ends[1]);
    close(error_ends[1]);
    return {child, output_ends[0], error_ends[0]};
}

ProgramRun finish_pairscan(const StartedProgram& started)
{
    ProgramRun run;
    run.output = read_to_end(started.output);
    run.errors = read_to_end(started.errors);
    int status = 0;
    waitpid(started.process, &status, 0);
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.ending_signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return run;
}

ProgramRun run_pairscan(std::vector<std::string> arguments, const StartSetting& setting)
{
    return finish_pairscan(start_pairscan(std::move(arguments), setting));
}

void signal_while_written(const StartedProgram& started, int signal_number,
                          const std::string& directory, std::string_view name_prefix)
{
    int watch = inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, directory.c_str(), IN_MODIFY), 0);
    alignas(inotify_event) char events[4096];
    for (;;) {
        pollfd waiting{watch, POLLIN, 0};
        ASSERT_EQ(poll(&waiting, 1, 60000), 1) << "no " << name_prefix << " was written";
        ssize_t length = read(watch, events, sizeof events);
        for (char* at = events; at < events + length;) {
            auto* event = reinterpret_cast<inotify_event*>(at);
            if (event->len > 0 && std::string_view(event->name).starts_with(name_prefix)) {
                kill(started.process, signal_number);
                close(watch);
                return;
            }
            at += sizeof(inotify_event) + event->len;
        }
    }
}

std::string todays_date_text()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%m/%d/%y", &local);
    return text;
}
