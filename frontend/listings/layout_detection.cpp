/*
 * Decides which reader's layout a listing has from its first lines, and from its file name when
 * they do not tell. detect_listing_layout collects the lines; layout_of_first_lines then puts them
 * to the tests in a fixed order, from DIRxx columns to the FILES.BBS fallback, and the first test
 * that holds wins.
 */
#include "frontend/listings/layout_detection.h"

#include "frontend/listings/line_parser.h"
#include "frontend/listings/listing_reader.h"
#include "frontend/listings/listing_words.h"
#include "platform/files.h"

#include <algorithm>

namespace {

constexpr char end_of_description = 0x04; // Ctrl-D
constexpr std::size_t dirxx_date_end = 31;

using Lines = std::vector<std::string>;

bool any_line(const Lines& lines, bool (*test)(std::string_view line))
{
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return test(line); });
}

// "   12345" passes; a blank field fails, and so does "12345   ", because a blank after the first
// digit is no digit.
bool is_right_aligned_number(std::string_view field)
{
    std::size_t digits = field.find_first_not_of(' ');
    return digits != std::string_view::npos &&
           field.find_first_not_of("0123456789", digits) == std::string_view::npos;
}

// An entry line at the DIRxx columns: size in 14-21, date in 24-31, blanks between.
bool has_dirxx_columns(std::string_view line)
{
    // The length is checked first, since the fixed positions below need at least 31 bytes.
    if (line.size() < dirxx_date_end || line_kind(line, NamingMode::dir_numbers) != LineKind::entry)
        return false;
    bool blank_gaps = line[12] == ' ' && line[21] == ' ' && line[22] == ' ' &&
                      (line.size() == dirxx_date_end || line[dirxx_date_end] == ' ');
    return blank_gaps && is_right_aligned_number(line.substr(13, 8)) &&
           date_of_word(line.substr(23, 8));
}

// DIRxx entries begin no sooner than the header layout's first entry line.
bool is_dirxx_listing(const Lines& lines, const HeaderLayout& header)
{
    auto first_entry = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return has_dirxx_columns(line);
    });
    return first_entry != lines.end() && first_entry - lines.begin() + 1 >= header.first_entry_line;
}

bool has_descript_ion_mark(std::string_view line)
{
    return line.find(end_of_description) != std::string_view::npos || line.starts_with('"');
}

// Lines that only FILES.BBS holds: comments, continuations and hidden files at the first byte.
bool has_files_bbs_mark(std::string_view line)
{
    // A line of dashes alone is no comment here, because such a line also underlines the header of
    // a filelist.
    bool comment = line.starts_with('-') && line.find_first_not_of('-') != std::string_view::npos;
    return comment || line.starts_with('|') || line.starts_with('+') || line.starts_with('@');
}

// A "+" column after the name, or a size with K, M or G there or after the "+".
bool has_filelist_columns(std::string_view line)
{
    LineWord name = word_at(line, 0);
    LineWord next = word_at(line, name.end());
    if (name.text.empty() || is_word_gap(line.front()))
        return false;
    if (next.text == "+")
        return true;
    // A plain number passes both readings and proves nothing, as FILES.BBS has sizes too; only a
    // size that needs its multiplier letter, such as 120K, tells.
    return size_of_word(next.text, SizeMultipliers::allowed) &&
           !size_of_word(next.text, SizeMultipliers::refused);
}

bool has_filelist_header(const Lines& lines)
{
    // Written as line + 1 so that an empty list does not wrap the unsigned size and the line below
    // is always there to look at.
    for (std::size_t line = 0; line + 1 < lines.size(); ++line) {
        std::string_view text = lines[line];
        bool dashes_under =
            !lines[line + 1].empty() && lines[line + 1].find_first_not_of('-') == std::string::npos;
        if (dashes_under && text.find("Files:") != std::string_view::npos)
            return true;
    }
    return false;
}

bool is_synchronet_filelist(const Lines& lines)
{
    // The header is proof by itself, while the columns count only if no line bears a FILES.BBS
    // mark.
    return has_filelist_header(lines) ||
           (any_line(lines, has_filelist_columns) && !any_line(lines, has_files_bbs_mark));
}

// The last part of a path.
std::string_view file_name_of(std::string_view path)
{
    // Without a slash, npos + 1 is 0 and the whole path is the name.
    return path.substr(path.rfind('/') + 1);
}

} // namespace

ListingLayout layout_of_first_lines(const Lines& lines, std::string_view file_name,
                                    const HeaderLayout& header)
{
    if (is_dirxx_listing(lines, header))
        return ListingLayout::pcboard;
    if (any_line(lines, has_descript_ion_mark))
        return ListingLayout::descript_ion;
    if (is_synchronet_filelist(lines))
        return ListingLayout::synchronet_filelist;
    // The name is asked only after the contents, so a filelist under this name is still read as a
    // filelist.
    if (upper_case_name(file_name) == "DESCRIPT.ION")
        return ListingLayout::descript_ion;
    return ListingLayout::files_bbs;
}

ListingLayout detect_listing_layout(std::string_view path, const HeaderLayout& header)
{
    Listing listing = open_listing_at_path(path);
    Lines lines;
    int count = header.first_entry_line + detection_lines_after_header;
    while (static_cast<int>(lines.size()) < count && !at_end(listing))
        lines.emplace_back(read_line(listing));
    return layout_of_first_lines(lines, file_name_of(listing.file_name), header);
}
