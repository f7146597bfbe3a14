#pragma once
// The answers of the setup questions, decided once into typed choices. Owned by the main
// driver; filled by the questions in their order and unchanged after them.

#include "common/program_contract.h"
#include "frontend/listings/header_layout.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The ranges that the setup questions check, which the batch run's options keep too.
constexpr int highest_start = 500, highest_end = 999;
constexpr int highest_header_column = 74;
// The name line stands above the first entry line, so a first entry line of 1 would leave the
// name-line question without an answer that passes; its field holds two digits.
constexpr int lowest_first_entry_line = 2, highest_first_entry_line = 99;
// The one-file mode's offered name, as wide as its field.
constexpr std::string_view default_listing_file_name = "pcbfiles.lst";

// Whether each listing is deleted once its records are on the disk: the delete answer Y
// (in either case) deletes, any other answer keeps them.
enum class DeleteListings { no, yes };

struct RunOptions {
    NamingMode naming_mode = NamingMode::dir_numbers;
    std::vector<std::string> listing_list; // at most 999 names
    std::int16_t first_directory_number = 1;
    HeaderLayout header_layout = channel1_layout;
    DeleteListings delete_listings = DeleteListings::no;
};

// The directory number that entry k (from 1) of the listing list stands for.
inline int entry_number(const RunOptions& options, int k)
{
    return options.first_directory_number + k - 1;
}

// The finder options that the operator chooses just before the dupe finder starts. Not part
// of the run options: the hand-off carries them to the dupe finder in its command tail.
struct FinderChoice {
    MatchMode match_mode = MatchMode::full_name;
    PrinterCodeSet printer_codes = PrinterCodeSet::epson; // the defaults the questions offer
};
