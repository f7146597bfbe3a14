#pragma once
// The terminal's terminfo description, as the console and a program's own output line read it.

#include <functional>
#include <string>

// Makes the description of the terminal type (TERM when none is named) the current one while
// read runs, then puts back the one before, so that a terminal taken over keeps its own. The
// descriptor is the terminal's output. False, and read not run, when the type has no description.
bool read_terminal_description(const char* terminal_type, int descriptor,
                               const std::function<void()>& read);

// The current description's string without its padding marks ($<...>); empty when it has none.
std::string terminfo_string(const char* name);

// The same for a string that takes one number, such as a colour.
std::string terminfo_string(const char* name, int parameter);
