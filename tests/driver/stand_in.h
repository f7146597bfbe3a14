#pragma once
// The stand-in dupe finder as tests lay it out in their working directory, and what it noted.

#include <map>
#include <string>
#include <string_view>

// Copies the stand-in program into the working directory under this name and permissions.
void place_stand_in(std::string_view name, unsigned permissions);

// What the stand-in noted of its last run (arguments, tail, screen, stored present), by key;
// empty when it did not run.
std::map<std::string, std::string> stand_in_run_notes();
