#pragma once
// Starting the program pairscan in the working directory as an operator or the front end
// starts it, and what it left when it ended.

#include "tests/support/program_run.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

StartedProgram start_pairscan(std::vector<std::string> arguments, const StartSetting& setting = {});
ProgramRun finish_pairscan(const StartedProgram& started);
ProgramRun run_pairscan(std::vector<std::string> arguments, const StartSetting& setting = {});

// The events of a directory's files from its making on, such as IN_CREATE, for a test to wait
// for what a program it starts afterwards does.
class DirectoryWatch {
  public:
    DirectoryWatch(const std::string& directory, std::uint32_t events);
    ~DirectoryWatch();
    DirectoryWatch(const DirectoryWatch&) = delete;
    DirectoryWatch& operator=(const DirectoryWatch&) = delete;

    // Returns once an event has come to a file whose name the test accepts; a minute without
    // one fails the test.
    void wait_for(const std::function<bool(std::string_view name)>& accepted);

  private:
    int descriptor_ = -1;
};

// Sends the signal as soon as a file whose name begins with the prefix is written in the
// directory.
void signal_while_written(const StartedProgram& started, int signal_number,
                          const std::string& directory, std::string_view name_prefix);

// Today's date as the report's title writes it.
std::string todays_date_text();
