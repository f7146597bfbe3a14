#pragma once
// Running a helper program of a test through the shell and reading what it prints.

#include <string>
#include <vector>

// The lines that the command prints on its standard output, each without its line end.
std::vector<std::string> command_output_lines(const std::string& command);
