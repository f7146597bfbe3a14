// The program pairscan as an operator or the front end starts it.
#include "common/directory_lock_contract.h"
#include "common/table_layout.h"
#include "platform/shared_screen.h"
#include "tests/dupefinder/table_fixture.h"
#include "tests/support/screen_text.h"
#include "tests/support/temporary_directory.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>

extern char** environ;

namespace {
struct ProgramRun {
    int exit_code = -1;
    int ending_signal = 0;
    std::string output;
};

// What a test sets for one start of pairscan besides its arguments.
struct StartSetting {
    std::optional<int> screen_descriptor = std::nullopt;
    std::optional<std::string> lock_variable_value = std::nullopt;
    std::optional<rlim_t> file_size_limit_bytes = std::nullopt;
};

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

struct StartedProgram {
    pid_t process = -1;
    int output = -1; // the read end of its standard output
};

// Starts pairscan in the working directory with its output into a pipe.
StartedProgram start_pairscan(std::vector<std::string> arguments, const StartSetting& setting = {})
{
    arguments.insert(arguments.begin(), PAIRSCAN_PROGRAM);
    std::vector<char*> argv = pointers_to(arguments);
    std::vector<std::string> variables = child_environment(setting);
    std::vector<char*> envp = pointers_to(variables);
    int pipe_ends[2];
    EXPECT_EQ(pipe(pipe_ends), 0);
    pid_t child = fork();
    if (child == 0) {
        dup2(pipe_ends[1], STDOUT_FILENO);
        close(pipe_ends[0]);
        if (setting.file_size_limit_bytes) {
            rlimit limit{*setting.file_size_limit_bytes, *setting.file_size_limit_bytes};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        execve(PAIRSCAN_PROGRAM, argv.data(), envp.data());
        _exit(127);
    }
    close(pipe_ends[1]);
    return {child, pipe_ends[0]};
}

ProgramRun finish_pairscan(const StartedProgram& started)
{
    ProgramRun run;
    char buffer[4096];
    for (ssize_t count; (count = read(started.output, buffer, sizeof buffer)) > 0;)
        run.output.append(buffer, static_cast<std::size_t>(count));
    close(started.output);
    int status = 0;
    waitpid(started.process, &status, 0);
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.ending_signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return run;
}

ProgramRun run_pairscan(std::vector<std::string> arguments, const StartSetting& setting = {})
{
    return finish_pairscan(start_pairscan(std::move(arguments), setting));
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

void write_table_with_one_group()
{
    write_table({{.filename = "ABCDEF1"}, {.filename = "OTHER"}, {.filename = "ABCDEF2"}});
}

TEST(PairscanProgram, AloneWithoutATerminalItWritesItsTextsAsLines)
{
    TemporaryDirectory directory;
    write_table_with_one_group();
    ProgramRun run = run_pairscan({"PW7", "s"});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.output, "Indexing....\nSuspect: ...\n1 Suspects to BBS_DIRS.DUP\n");
    EXPECT_FALSE(file_exists("iname.fdx"));
    std::string report = read_file("BBS_DIRS.DUP");
    std::string header = "Duplicate suspects - generated  " + todays_date_text() + "\r\n\r\n";
    EXPECT_EQ(report.substr(0, header.size()), header);
    EXPECT_EQ(report.size(), header.size() + 89 + 2 + 89 + 2 + 13);
}

TEST(PairscanProgram, OnTheSharedScreenItOnlyWritesCells)
{
    TemporaryDirectory directory;
    write_table_with_one_group();
    TextScreen* screen = create_shared_screen();
    ASSERT_NE(screen, nullptr);
    fill_with_blanks(*screen, 0x1F);
    ProgramRun run =
        run_pairscan({"PW7s"}, {.screen_descriptor = shared_screen_descriptor(*screen)});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(screen_text(*screen, 17, 23, 27), "1 Suspects to BBS_DIRS.DUP ");
    EXPECT_EQ(screen->cursor_visible, 1);
}

TEST(PairscanProgram, RefusesWithoutTheToken)
{
    TemporaryDirectory directory;
    write_table_with_one_group();
    ProgramRun run = run_pairscan({"s", "e"});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.output, "This program requires Pruneway.\n");
    EXPECT_FALSE(file_exists("BBS_DIRS.DUP"));
}

TEST(PairscanProgram, HelpAndVersionComeBeforeTheTail)
{
    TemporaryDirectory directory;
    ProgramRun help = run_pairscan({"--help"});
    EXPECT_EQ(help.exit_code, 0);
    EXPECT_NE(help.output.find("PW7"), std::string::npos);
    ProgramRun version = run_pairscan({"--version", "PW7"});
    EXPECT_EQ(version.exit_code, 0);
    EXPECT_EQ(version.output.rfind("pairscan ", 0), 0u);
    EXPECT_FALSE(file_exists("BBS_DIRS.DUP"));
}
// A table of pairs of records with one name each: every record is a suspect.
void write_table_of_pairs(std::uint32_t pairs)
{
    std::array<std::uint8_t, table_header_bytes> header = table_header(2 * pairs);
    std::string bytes(header.begin(), header.end());
    std::string record = record_image({.filename = "P"});
    for (std::uint32_t pair = 0; pair < pairs; ++pair) {
        char name[16];
        std::snprintf(name, sizeof name, "P%07u", static_cast<unsigned>(pair));
        record.replace(1, 8, name, 8);
        bytes += record;
        bytes += record;
    }
    bytes += static_cast<char>(end_of_table_marker);
    write_file("BBS_DIRS.DBF", bytes);
}

// The reports of the working directory: BBS_DIRS.DUP and any under a temporary name.
std::vector<std::string> reports_left()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("."))
        if (entry.path().filename().string().starts_with("BBS_DIRS.DUP"))
            names.push_back(entry.path().filename().string());
    return names;
}

TEST(PairscanProgram, RefusesInOneLineWhileAnotherRunHoldsTheDirectoryTouchingNothing)
{
    TemporaryDirectory directory;
    write_table_with_one_group();
    write_file("BBS_DIRS.DUP", "an earlier report");
    DirectoryLock lock(lock_file_name);
    ASSERT_EQ(lock.outcome(), LockOutcome::held);
    std::filesystem::create_directory("other");
    File other_lock = *create_file("other/BBS_DIRS.LCK");
    File table = *open_for_reading("BBS_DIRS.DBF");
    // A variable alone does not let it skip the lock: it must name an inherited descriptor
    // of this directory's lock file.
    const std::optional<std::string> spoofing_variables[] = {
        std::nullopt,
        "99",
        std::to_string(table.descriptor()),
        std::to_string(other_lock.descriptor()),
    };
    for (const std::optional<std::string>& variable : spoofing_variables) {
        SCOPED_TRACE(variable.value_or("no variable"));
        ProgramRun run = run_pairscan({"PW7"}, {.lock_variable_value = variable});
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_EQ(run.output, "Another run is using the listing directory " + directory.path() +
                                  " (it holds BBS_DIRS.LCK).\n");
        EXPECT_EQ(read_file("BBS_DIRS.DUP"), "an earlier report");
        EXPECT_FALSE(file_exists("iname.fdx"));
    }
}

TEST(PairscanProgram, StartedUnderTheLockOfItsStarterItRuns)
{
    TemporaryDirectory directory;
    write_table_with_one_group();
    DirectoryLock lock(lock_file_name);
    ASSERT_EQ(lock.outcome(), LockOutcome::held);
    ProgramRun run =
        run_pairscan({"PW7"}, {.lock_variable_value = std::to_string(*held_lock_descriptor())});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.output, "Indexing....\nSuspect: ...\n0 Suspects to BBS_DIRS.DUP\n");
    EXPECT_EQ(reports_left(), std::vector<std::string>{"BBS_DIRS.DUP"});
}

TEST(PairscanProgram, AFullDiskWhileWritingTheReportLeavesNoReportAtAll)
{
    TemporaryDirectory directory;
    write_table_of_pairs(20000);
    write_file("BBS_DIRS.DUP", "an earlier report");
    ProgramRun run = run_pairscan({"PW7"}, {.file_size_limit_bytes = 256 * 1024});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.output, "Indexing....\nSuspect: ...\n"
                          "Error 8 - BBS_DIRS.DUP cannot be written - quitting.\n");
    EXPECT_TRUE(reports_left().empty());
    EXPECT_FALSE(file_exists("iname.fdx"));
}

// Sends the signal as soon as the report is being written under its temporary name.
void signal_while_the_report_is_written(const StartedProgram& started, int signal_number)
{
    int watch = inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, ".", IN_MODIFY), 0);
    alignas(inotify_event) char events[4096];
    for (;;) {
        pollfd waiting{watch, POLLIN, 0};
        ASSERT_EQ(poll(&waiting, 1, 60000), 1) << "no report was written";
        ssize_t length = read(watch, events, sizeof events);
        for (char* at = events; at < events + length;) {
            auto* event = reinterpret_cast<inotify_event*>(at);
            if (event->len > 0 && std::string_view(event->name).starts_with("BBS_DIRS.DUP-")) {
                kill(started.process, signal_number);
                close(watch);
                return;
            }
            at += sizeof(inotify_event) + event->len;
        }
    }
}

TEST(PairscanProgram, ASignalWhileTheReportIsWrittenLeavesNoReportAtAll)
{
    TemporaryDirectory directory;
    write_table_of_pairs(500000);
    for (int signal_number : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal_number);
        write_file("BBS_DIRS.DUP", "an earlier report");
        StartedProgram started = start_pairscan({"PW7"});
        signal_while_the_report_is_written(started, signal_number);
        ProgramRun run = finish_pairscan(started);
        EXPECT_EQ(run.ending_signal, signal_number);
        EXPECT_TRUE(reports_left().empty());
        EXPECT_FALSE(file_exists("iname.fdx"));
    }
}

TEST(PairscanProgram, ARunRemovesTheTemporaryReportThatAKilledRunLeft)
{
    TemporaryDirectory directory;
    write_table_with_one_group();
    write_file("BBS_DIRS.DUP-Ab3dE9", "half a report");
    ProgramRun run = run_pairscan({"PW7"});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(reports_left(), std::vector<std::string>{"BBS_DIRS.DUP"});
}
} // namespace
