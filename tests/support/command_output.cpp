/*
 * Runs a shell command through popen and splits what it prints at line feeds; the stream is closed
 * by pclose on return.
 */
#include "tests/support/command_output.h"

#include <cstdio>
#include <memory>

std::vector<std::string> command_output_lines(const std::string& command)
{
    std::unique_ptr<FILE, int (*)(FILE*)> output(popen(command.c_str(), "r"), pclose);
    std::vector<std::string> lines;
    std::string line;
    // A null stream ends the loop at once.
    for (int character; output && (character = std::fgetc(output.get())) != EOF;) {
        if (character != '\n') {
            line.push_back(static_cast<char>(character));
            continue;
        }
        lines.push_back(line);
        line.clear();
    }
    return lines;
}
