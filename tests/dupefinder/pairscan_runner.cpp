/*
 * Thin wrappers start pairscan, collect the result of a started one, or do both in one call.
 * DirectoryWatch holds an inotify descriptor from its making to its end, and wait_for blocks on it
 * until a file name is accepted. signal_while_written puts the two together, so that a test can
 * strike a running program in the middle of its output.
 */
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

DirectoryWatch::DirectoryWatch(const std::string& directory, std::uint32_t events)
    : descriptor_(inotify_init1(IN_CLOEXEC))
{
    EXPECT_GE(inotify_add_watch(descriptor_, directory.c_str(), events), 0) << directory;
}

DirectoryWatch::~DirectoryWatch()
{
    close(descriptor_);
}

void DirectoryWatch::wait_for(const std::function<bool(std::string_view name)>& accepted)
{
    alignas(inotify_event) char events[4096];
    for (;;) {
        pollfd waiting{descriptor_, POLLIN, 0};
        ASSERT_EQ(poll(&waiting, 1, 60000), 1) << "no file was awaited in a minute";
        ssize_t length = read(descriptor_, events, sizeof events);
        // One read can bring several events, each a header followed by len bytes of name, so the
        // step is the header's size plus len. For an event on the directory itself len is 0.
        for (char* at = events; at < events + length;) {
            auto* event = reinterpret_cast<inotify_event*>(at);
            if (event->len > 0 && accepted(event->name))
                return;
            at += sizeof(inotify_event) + event->len;
        }
    }
}

void signal_while_written(const StartedProgram& started, int signal_number,
                          const std::string& directory, std::string_view name_prefix)
{
    // Writes made before this watch exists do not count, so the file must still be growing when
    // the function is called.
    DirectoryWatch watch(directory, IN_MODIFY);
    watch.wait_for([&](std::string_view name) { return name.starts_with(name_prefix); });
    kill(started.process, signal_number);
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
