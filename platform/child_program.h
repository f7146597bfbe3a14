#pragma once
// Runs a program file of the working directory as a child program and waits for its end.

#include "platform/text_screen.h"

#include <string>
#include <string_view>

// Starts the program directly (no shell) with the command tail as its one argument, hands
// it the screen when that is a shared one, presents the screen while it runs and waits.
// False when the program could not be started.
bool run_child_program(std::string_view program_file, const std::string& command_tail,
                       const TextScreen& screen);
