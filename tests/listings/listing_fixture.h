#pragma once
// Listings for tests, written as real files in the test's working directory.

#include <string>
#include <vector>

// The lines joined, each ending with CR LF.
std::string listing_text(const std::vector<std::string>& lines);

// The eleven header lines of the cHannel1 standard, naming the directory in column 20 of
// line 3.
std::vector<std::string> channel1_header(const std::string& directory_name);

// An entry line at the fixed columns: name, size right-aligned in 8, date, description.
std::string entry_line(const std::string& name, const std::string& size, const std::string& date,
                       const std::string& description);
