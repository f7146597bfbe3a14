#pragma once
// Starting the program pairscan in the working directory as an operator or the front end
// starts it, and what it left when it ended.

#include "tests/support/program_run.h"

#include <string>
#include <string_view>
#include <vector>

StartedProgram start_pairscan(std::vector<std::string> arguments, const StartSetting& setting = {});
ProgramRun finish_pairscan(const StartedProgram& started);
ProgramRun run_pairscan(std::vector<std::string> arguments, const StartSetting& setting = {});

// Sends the signal as soon as a file whose name begins with the prefix is written in the
// directory.
void signal_while_written(const StartedProgram& started, int signal_number,
                          const std::string& directory, std::string_view name_prefix);

// Today's date as the report's title writes it.
std::string todays_date_text();
