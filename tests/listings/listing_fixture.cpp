/*
 * Builds listing text, headers and entry lines at the columns the tests rely on.
 */
#include "tests/listings/listing_fixture.h"

#include <algorithm>

std::string listing_text(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

std::vector<std::string> channel1_header(const std::string& directory_name)
{
    std::vector<std::string> header(11, "--------------------------------------------");
    header[1] = "Files of this area";
    // The label and its blanks fill 19 characters.
    header[2] = "File area:         " + directory_name;
    header[4] = "Filename       Size     Date    Description";
    return header;
}

std::string entry_line(const std::string& name, const std::string& size, const std::string& date,
                       const std::string& description)
{
    std::string line = name;
    // Also cuts a longer name to 13.
    line.resize(13, ' ');
    // Without the minimum, a size longer than eight would wrap the unsigned difference to a huge
    // count.
    line += std::string(8 - std::min<std::size_t>(size.size(), 8), ' ') + size;
    line += "  " + date;
    // The description starts in column 34.
    line.resize(33, ' ');
    return line + description;
}
