#pragma once
// The answers of the setup questions. Owned by the main driver; filled by the questions in
// their order and unchanged after them.

#include "frontend/listings/header_layout.h"

#include <cstdint>
#include <string>
#include <vector>

struct RunOptions {
    NamingMode naming_mode = NamingMode::dir_numbers;
    std::vector<std::string> listing_list; // at most 999 names
    std::int16_t listing_count = 0;
    std::int16_t first_directory_number = 1;
    HeaderLayout header_layout = channel1_layout;
    char delete_answer = 'N'; // as typed
};

// The directory number that entry k (from 1) of the listing list stands for.
inline int entry_number(const RunOptions& options, int k)
{
    return options.first_directory_number + k - 1;
}
