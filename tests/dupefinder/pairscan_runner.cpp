#include "tests/dupefinder/pairscan_runner.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <csignal>
#include <ctime>

StartedProgram start_pairscan(std::vector<std::string> arguments, const StartSetting& setting)
{
    return start_program(PAIRSCAN_PROGRAM, std::move(arguments), setting);
}

ProgramRun finish_pairscan(const StartedProgram& started)
{
    return finish_program(started);
}

ProgramRun run_pairscan(std::vector<std::string> arguments, const StartSetting& setting)
{
    return run_program(PAIRSCAN_PROGRAM, std::move(arguments), setting);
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
