#pragma once
// The records of the bound table as the check against the disk reads them.

#include "dupefinder/table_reader.h"
#include "filebase/listed_file.h"

#include <vector>

// Every record in table order; its texts point into the table, which outlives them.
std::vector<ListedFile> listed_files(const BoundTable& table);
