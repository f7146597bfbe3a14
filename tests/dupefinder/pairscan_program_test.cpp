// The program pairscan as an operator or the front end starts it.
#include "platform/shared_screen.h"
#include "tests/dupefinder/table_fixture.h"
#include "tests/support/screen_text.h"
#include "tests/support/temporary_directory.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <ctime>

extern char** environ;

namespace {
struct ProgramRun {
    int exit_code = -1;
    std::string output;
};

// The environment without a shared screen, and with the given one when there is one.
std::vector<std::string> child_environment(std::optional<int> screen_descriptor)
{
    std::vector<std::string> variables;
    std::string screen_prefix = std::string(shared_screen_variable) + "=";
    for (char** variable = environ; *variable != nullptr; ++variable)
        if (std::strncmp(*variable, screen_prefix.c_str(), screen_prefix.size()) != 0)
            variables.emplace_back(*variable);
    if (screen_descriptor)
        variables.push_back(screen_prefix + std::to_string(*screen_descriptor));
    return variables;
}

// Runs pairscan in the working directory with its output into a pipe.
ProgramRun run_pairscan(std::vector<std::string> arguments,
                        std::optional<int> screen_descriptor = std::nullopt)
{
    int pipe_ends[2];
    EXPECT_EQ(pipe(pipe_ends), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
    arguments.insert(arguments.begin(), PAIRSCAN_PROGRAM);
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<std::string> variables = child_environment(screen_descriptor);
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    pid_t child = -1;
    EXPECT_EQ(posix_spawn(&child, PAIRSCAN_PROGRAM, &actions, nullptr, argv.data(), envp.data()),
              0);
    posix_spawn_file_actions_destroy(&actions);
    close(pipe_ends[1]);
    ProgramRun run;
    char buffer[4096];
    for (ssize_t count; (count = read(pipe_ends[0], buffer, sizeof buffer)) > 0;)
        run.output.append(buffer, static_cast<std::size_t>(count));
    close(pipe_ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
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
    ProgramRun run = run_pairscan({"PW7s"}, shared_screen_descriptor(*screen));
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
} // namespace
