#pragma once
// One listing entry as the table holds it: the seven field values as text at their widths,
// except SIZE and FILEDATE, which are shorter when the listing line ends early.

#include <cstdint>
#include <string>

struct DirectoryRecord {
    std::string file_name; // 8
    std::string extension; // 3
    std::int16_t directory_number = 0;
    std::string directory_name; // 10
    std::string size;           // up to 8, as the listing writes it
    std::string file_date;      // up to 8: century, year, month, day
    std::string description;    // 40
};
