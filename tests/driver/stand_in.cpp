#include "tests/driver/stand_in.h"

#include <filesystem>
#include <fstream>

void place_stand_in(std::string_view name, unsigned permissions)
{
    std::filesystem::path path(name);
    std::filesystem::copy_file(STAND_IN_FINDER_PROGRAM, path,
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::permissions(path, static_cast<std::filesystem::perms>(permissions));
}

std::map<std::string, std::string> stand_in_run_notes()
{
    std::map<std::string, std::string> notes;
    std::ifstream file("stand_in_run.txt");
    std::string line;
    while (std::getline(file, line)) {
        std::size_t equals = line.find('=');
        // The first '=' ends the key, so a value may hold more of them; a line without one is
        // skipped.
        if (equals != std::string::npos)
            notes[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return notes;
}
