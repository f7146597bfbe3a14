#include "platform/child_program.h"

#include "platform/files.h"
#include "platform/shared_screen.h"
#include "platform/terminal.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// How long the front end sleeps between two looks at the running child.
constexpr std::chrono::milliseconds child_poll_interval{5};

bool names_screen_variable(const char* entry)
{
    std::string_view text = entry;
    std::string_view prefix = shared_screen_variable;
    return text.size() > prefix.size() && text.starts_with(prefix) && text[prefix.size()] == '=';
}

// The program's own environment without a screen variable, and with one naming the
// descriptor of the shared screen when there is one.
std::vector<std::string> child_environment(std::optional<int> screen_descriptor)
{
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (!names_screen_variable(*entry))
            entries.emplace_back(*entry);
    }
    if (screen_descriptor)
        entries.push_back(std::string(shared_screen_variable) + "=" +
                          std::to_string(*screen_descriptor));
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

std::optional<pid_t> start_child(std::string path, std::string command_tail,
                                 std::vector<std::string> environment)
{
    std::vector<std::string> arguments{path, std::move(command_tail)};
    std::vector<char*> argument_pointers = pointers_to(arguments);
    std::vector<char*> environment_pointers = pointers_to(environment);
    pid_t child = 0;
    if (posix_spawn(&child, path.c_str(), nullptr, nullptr, argument_pointers.data(),
                    environment_pointers.data()) != 0)
        return std::nullopt;
    return child;
}

// Presents the screen the child writes into until the child has ended.
void present_until_ended(pid_t child)
{
    for (;;) {
        int status = 0;
        pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended == child || (ended < 0 && errno != EINTR))
            break;
        present_screen_throttled();
        std::this_thread::sleep_for(child_poll_interval);
    }
    present_screen();
}

} // namespace

bool run_child_program(std::string_view program_file, const std::string& command_tail,
                       const TextScreen& screen)
{
    std::optional<std::string> disk_name = find_plain_file(program_file);
    if (!disk_name)
        return false;
    std::optional<pid_t> child = start_child("./" + *disk_name, command_tail,
                                             child_environment(shared_screen_descriptor(screen)));
    if (!child)
        return false;
    present_until_ended(*child);
    return true;
}
