#pragma once
// Where a listing's header holds the directory name and number, and where its entries begin.
// Owned by the main driver as part of the run options; filled by the setup questions.

#include <cstdint>

struct HeaderLayout {
    std::int16_t first_entry_line = 12;
    std::int16_t name_line = 3;
    std::int16_t name_column = 20;
    std::int16_t number_column = 0; // 0: the header holds no directory number
    bool operator==(const HeaderLayout&) const = default;
};

constexpr HeaderLayout channel1_layout{12, 3, 20, 0};
constexpr HeaderLayout wolkin_layout{14, 8, 11, 6};

// How the listings of a run are named, by the answer letter that chose it.
enum class NamingMode : char { dir_numbers = 'D', names = 'N', one_file = '1' };
