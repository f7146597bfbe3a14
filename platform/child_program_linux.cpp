#include "platform/child_program.h"

#include "platform/directory_lock.h"
#include "platform/files.h"
#include "platform/path_identity.h"
#include "platform/shared_screen.h"
#include "platform/terminal.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// How long the front end sleeps between two looks at the running child.
constexpr std::chrono::milliseconds child_poll_interval{5};
// How long a child has to end after a signal was passed on to it.
constexpr std::chrono::seconds child_grace_period{3};

// The signals that end this program; while a child runs they are passed on to it first.
constexpr std::array<int, 3> passed_on_signals = {SIGINT, SIGTERM, SIGHUP};

volatile sig_atomic_t signal_to_pass_on = 0;

extern "C" void note_signal(int signal_number)
{
    signal_to_pass_on = signal_number;
}

// While it lives, the signals are noted instead of ending the program; a signal that the
// program ignores stays ignored.
class SignalsNoted {
  public:
    SignalsNoted()
    {
        signal_to_pass_on = 0;
        struct sigaction noting {};
        noting.sa_handler = note_signal;
        sigemptyset(&noting.sa_mask);
        for (std::size_t index = 0; index < passed_on_signals.size(); ++index) {
            sigaction(passed_on_signals[index], nullptr, &previous_[index]);
            if (previous_[index].sa_handler != SIG_IGN)
                sigaction(passed_on_signals[index], &noting, nullptr);
        }
    }
    ~SignalsNoted()
    {
        for (std::size_t index = 0; index < passed_on_signals.size(); ++index)
            sigaction(passed_on_signals[index], &previous_[index], nullptr);
    }
    SignalsNoted(const SignalsNoted&) = delete;
    SignalsNoted& operator=(const SignalsNoted&) = delete;

  private:
    std::array<struct sigaction, passed_on_signals.size()> previous_{};
};

bool names_variable(std::string_view entry, std::string_view variable)
{
    return entry.size() > variable.size() && entry.starts_with(variable) &&
           entry[variable.size()] == '=';
}

void hand_down(std::vector<std::string>& entries, const char* variable,
               std::optional<int> descriptor)
{
    if (descriptor)
        entries.push_back(std::string(variable) + "=" + std::to_string(*descriptor));
}

// The program's own environment without descriptor variables, and with one naming each
// descriptor handed down: the shared screen and the lock, when there are.
std::vector<std::string> child_environment(std::optional<int> screen_descriptor)
{
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (!names_variable(*entry, shared_screen_variable) &&
            !names_variable(*entry, directory_lock_variable))
            entries.emplace_back(*entry);
    }
    hand_down(entries, shared_screen_variable, screen_descriptor);
    hand_down(entries, directory_lock_variable, held_lock_descriptor());
    return entries;
}

std::vector<char*> pointers_to(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Starts the child: 0, or the errno of a start that failed.
int start_child(const std::string& path, std::vector<std::string> arguments,
                std::vector<std::string> environment, pid_t& child)
{
    std::vector<char*> argument_pointers = pointers_to(arguments);
    std::vector<char*> environment_pointers = pointers_to(environment);
    return posix_spawn(&child, path.c_str(), nullptr, nullptr, argument_pointers.data(),
                       environment_pointers.data());
}

void note_how_it_ended(ChildEnd& end, int status)
{
    if (WIFSIGNALED(status))
        end.ending_signal = WTERMSIG(status);
    else
        end.exit_status = WEXITSTATUS(status);
}

// Passes a noted signal on to the child once, and kills the child when it is still there
// after the grace period.
void pass_on_signals(pid_t child, ChildEnd& end, std::chrono::steady_clock::time_point& kill_time)
{
    auto now = std::chrono::steady_clock::now();
    if (signal_to_pass_on != 0 && end.interrupting_signal == 0) {
        end.interrupting_signal = signal_to_pass_on;
        kill(child, end.interrupting_signal);
        kill_time = now + child_grace_period;
    } else if (end.interrupting_signal != 0 && now >= kill_time) {
        kill(child, SIGKILL);
        kill_time = std::chrono::steady_clock::time_point::max();
    }
}

// Presents the screen the child writes into until the child has ended.
void present_until_ended(pid_t child, ChildEnd& end)
{
    std::chrono::steady_clock::time_point kill_time{};
    for (;;) {
        int status = 0;
        pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended == child) {
            note_how_it_ended(end, status);
            break;
        }
        if (ended < 0 && errno != EINTR)
            break;
        pass_on_signals(child, end, kill_time);
        present_screen_throttled();
        std::this_thread::sleep_for(child_poll_interval);
    }
    present_screen();
}

} // namespace

ChildEnd run_child_program(std::string_view program_file, const std::string& command_tail,
                           const TextScreen& screen,
                           const std::vector<std::string>& further_arguments)
{
    std::optional<std::string> disk_name = find_plain_file(program_file);
    if (!disk_name) {
        ChildEnd end;
        end.start_error = last_file_error();
        return end;
    }
    return run_program_at_path("./" + *disk_name, command_tail, screen, further_arguments);
}

ChildEnd run_program_at_path(const std::string& program_path, const std::string& command_tail,
                             const TextScreen& screen,
                             const std::vector<std::string>& further_arguments)
{
    ChildEnd end;
    std::vector<std::string> arguments{program_path, command_tail};
    arguments.insert(arguments.end(), further_arguments.begin(), further_arguments.end());
    SignalsNoted noted;
    pid_t child = 0;
    end.start_error = start_child(program_path, std::move(arguments),
                                  child_environment(shared_screen_descriptor(screen)), child);
    if (end.start_error != 0) {
        end.interrupting_signal = signal_to_pass_on;
        return end;
    }
    end.started = true;
    present_until_ended(child, end);
    return end;
}

std::string program_beside_this_one(std::string_view program_name)
{
    std::string own_file = this_program_path();
    if (own_file.empty())
        return {};
    return own_file.substr(0, own_file.rfind('/') + 1) + std::string(program_name);
}

bool is_runnable_program(const std::string& program_path)
{
    struct stat status {};
    return stat(program_path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           access(program_path.c_str(), X_OK) == 0;
}

void end_by_signal(int signal_number)
{
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
    std::_Exit(128 + signal_number);
}
