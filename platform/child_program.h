#pragma once
// Runs a program file of the working directory as a child program and waits for its end.

#include "platform/text_screen.h"

#include <string>
#include <string_view>
#include <vector>

// How the child program ended.
struct ChildEnd {
    bool started = false;
    int start_error = 0;   // the errno of a start that failed
    int exit_status = 0;   // when it exited
    int ending_signal = 0; // the signal that ended it; 0 when it exited
    // SIGINT, SIGTERM or SIGHUP that reached this program while the child ran; it was passed
    // on to the child, and the child was killed when it had not ended a few seconds later.
    int interrupting_signal = 0;
};

// Starts the program file of the working directory directly (no shell) with the command tail
// as its first argument and the further arguments after it, hands it the screen when that is
// a shared one and the lock of the working directory when this program holds it, presents the
// screen while it runs and waits for its end.
ChildEnd run_child_program(std::string_view program_file, const std::string& command_tail,
                           const TextScreen& screen,
                           const std::vector<std::string>& further_arguments = {});

// The same for the program at the path.
ChildEnd run_program_at_path(const std::string& program_path, const std::string& command_tail,
                             const TextScreen& screen,
                             const std::vector<std::string>& further_arguments = {});

// The path of the program of this name in the directory of this program's own file; empty
// when that directory cannot be known.
std::string program_beside_this_one(std::string_view program_name);

// True when the path names a regular file that this program may run.
bool is_runnable_program(const std::string& program_path);

// Ends this program as the signal would have ended it: the signal that interrupted a child's
// run, which was passed on to the child.
[[noreturn]] void end_by_signal(int signal_number);
