// A stand-in for the dupe finder in hand-off tests. It notes in stand_in_run.txt what it was
// given (the tail, and the further arguments after it) and what it found, writes a group count of
// 12 into the screen it was handed, and leaves its name index behind, as the dupe finder does when
// it cannot create its report. Files of the working directory make it behave otherwise:
//   stand_in_stores_itself    it also leaves a pairscan.ovl of its own
//   stand_in_exit_status      it ends with the status that the file holds
//   stand_in_signals_parent   it sends SIGTERM to the program that started it and never ends
//   stand_in_ignores_signals  it ignores SIGINT, SIGTERM and SIGHUP, so only SIGKILL ends it

#include "common/program_contract.h"
#include "platform/shared_screen.h"

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <string>
#include <string_view>

namespace {

bool exists(const char* name)
{
    struct stat status {};
    return stat(name, &status) == 0;
}

void write_status_text(TextScreen& screen, std::string_view text)
{
    int column = 23;
    for (char character : text)
        put_cell(screen, 17, column++, static_cast<std::uint8_t>(character), 0x1f);
}

const char* lock_outcome_text()
{
    DirectoryLock lock(lock_file_name);
    return lock.outcome() == LockOutcome::held ? "held" : "refused";
}

void note_run(int argument_count, char** arguments, const TextScreen* screen)
{
    std::ofstream run_notes("stand_in_run.txt");
    run_notes << "arguments=" << argument_count - 1 << "\n";
    run_notes << "tail=" << (argument_count > 1 ? arguments[1] : "") << "\n";
    run_notes << "further arguments=";
    for (int index = 2; index < argument_count; ++index)
        run_notes << (index > 2 ? " " : "") << arguments[index];
    run_notes << "\n";
    run_notes << "screen=" << (screen != nullptr ? "yes" : "no") << "\n";
    run_notes << "stored present=" << (exists("pairscan.ovl") ? "yes" : "no") << "\n";
    run_notes << "lock=" << lock_outcome_text() << "\n";
    run_notes << "pid=" << getpid() << "\n";
}

[[noreturn]] void signal_parent_and_wait()
{
    if (exists("stand_in_ignores_signals"))
        for (int signal_number : {SIGINT, SIGTERM, SIGHUP})
            std::signal(signal_number, SIG_IGN);
    kill(getppid(), SIGTERM);
    for (;;)
        pause();
}

} // namespace

int main(int argument_count, char** arguments)
{
    TextScreen* screen = attach_inherited_screen();
    note_run(argument_count, arguments, screen);
    if (screen != nullptr)
        write_status_text(*screen, "12 Suspects to BBS_DIRS.DUP");
    std::ofstream("iname.fdx") << "index";
    if (exists("stand_in_stores_itself"))
        std::ofstream("pairscan.ovl") << "in the way";
    if (exists("stand_in_signals_parent"))
        signal_parent_and_wait();
    int exit_status = 0;
    std::ifstream("stand_in_exit_status") >> exit_status;
    return exit_status;
}
