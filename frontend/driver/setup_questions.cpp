/*
 * Turns the operator's answers to the setup questions into typed choices. Each question prints its
 * text, hands the field editor a string that holds the default, and reads the edited string back
 * through ask_letter, number_answer or, for a file name, as it stands. Numbers are checked against
 * their ranges here and asked again until they pass, while a letter that matches no tested case
 * falls to the remaining branch. Order matters where one answer bounds the next, as a range's
 * start does its end and the first entry line does the name line.
 */
#include "frontend/driver/setup_questions.h"

#include "frontend/listings/listing_reader.h"
#include "frontend/run_error.h"
#include "frontend/ui/field_editor.h"
#include "frontend/ui/text_window.h"

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string_view>

namespace {

// Colours of the answer fields: black on light grey, and bright white on red for the range.
constexpr Colour field_foreground = colour::black, field_background = colour::light_grey;
constexpr Colour range_foreground = colour::white, range_background = colour::red;

// Prints the lines of a question text with a line break between each two.
void print_lines(Console& console, std::initializer_list<std::string_view> lines)
{
    // The break goes before each line but the first, so none follows the last one and the cursor
    // stays at the end of the question.
    bool first = true;
    for (std::string_view line : lines) {
        if (!first)
            print_line_break(console);
        print_text(console, line);
        first = false;
    }
}

void print_line_breaks(Console& console, int count)
{
    for (int line = 0; line < count; ++line)
        print_line_break(console);
}

// The one-letter answer of a field in the light grey colours, in upper case.
char ask_letter(Console& console, std::string_view allowed_set, char default_letter)
{
    std::string value(1, default_letter);
    edit_field(console, allowed_set, value, field_foreground, field_background);
    char letter = value[0];
    // Only a to z are shifted, so the digit 1 or a blank comes back unchanged, and callers need to
    // compare with capitals only.
    return letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
}

// The value of the digits of a number answer, a blank answer being 0. A number that does not
// fit its 16-bit variable is an overflow.
std::int16_t number_answer(std::string_view answer)
{
    std::int32_t number = 0;
    for (char character : answer) {
        // Characters other than digits are passed over wherever they stand: "1  " gives 1, and "1
        // 2" gives 12.
        if (character < '0' || character > '9')
            continue;
        // The check after each digit keeps the number at 32767 or less before the next one, so
        // this step reaches 327679 at most and cannot overflow 32 bits.
        number = number * 10 + (character - '0');
        if (number > std::numeric_limits<std::int16_t>::max())
            raise_run_error(error_number::overflow);
    }
    return static_cast<std::int16_t>(number);
}

// The string is taken by value because the editor changes it in place: it goes in as the default
// and is then read as the answer.
std::int16_t ask_range_number(Console& console, std::string default_value)
{
    edit_field(console, "nums", default_value, range_foreground, range_background);
    return number_answer(default_value);
}

std::int16_t ask_start(Console& console)
{
    print_line_breaks(console, 2);
    print_text(console, "Which directory # to START with (1 - 500)? ");
    // Three places leave room for 500. The number is returned unchecked; ask_directory_range tests
    // it.
    return ask_range_number(console, "1  ");
}

std::int16_t ask_end(Console& console, std::int16_t start)
{
    for (;;) {
        print_line_break(console);
        print_text(console, "Which directory # to  END  with(");
        print_number(console, start);
        print_text(console, "- 999)? ");
        std::int16_t end = ask_range_number(console, "   ");
        print_line_break(console);
        // A blank answer counts as 0, which is below any start that gets here, so it is asked
        // again. An end equal to the start passes and gives a single listing.
        if (end >= start && end <= highest_end)
            return end;
    }
}

void fill_listing_list(RunOptions& options, std::int16_t start, std::int16_t end)
{
    options.listing_list.clear();
    // A start of 5 and an end of 7 give three names, and with first_directory_number 5
    // entry_number turns entry 3 back into 7. Both must be set together for that to hold.
    for (int number = start; number <= end; ++number)
        options.listing_list.push_back(dir_listing_name(number));
    options.first_directory_number = start;
}

// The digits of a number, filled with blanks to a field of at least width places.
std::string number_field(int number, std::size_t width)
{
    std::string digits = std::to_string(number);
    // A number with more digits than the width is kept whole, never cut. The blanks added behind
    // it are passed over when number_answer reads the field.
    if (digits.size() < width)
        digits.resize(width, ' ');
    return digits;
}

// One custom header question: asked again right after its field, with the rejected number as
// the new default, until the answer lies from lowest to highest. The field is as wide as the
// number's digits, or as width places where that is more.
std::int16_t ask_custom_number(Console& console, std::initializer_list<std::string_view> question,
                               std::string default_value, int lowest, int highest,
                               std::size_t width = 0)
{
    for (;;) {
        print_lines(console, question);
        edit_field(console, "nums", default_value, field_foreground, field_background);
        std::int16_t number = number_answer(default_value);
        if (number >= lowest && number <= highest)
            return number;
        // The new default is built from the number and not from the typed text. With a width of 2
        // a rejected 0 comes back as "0 ", which still leaves room for a two-digit answer.
        default_value = number_field(number, width);
    }
}

void ask_custom_layout(Console& console, HeaderLayout& layout)
{
    clear_window(console);
    // Asked first because its answer sets both the upper limit and the field width of the
    // name-line question.
    layout.first_entry_line = ask_custom_number(
        console, {"In your file of filenames, what line", "contains the first actual file name ? "},
        std::to_string(layout.first_entry_line), lowest_first_entry_line, highest_first_entry_line);
    print_line_break(console);
    // Every name line above the first entry line fits the field: it is as wide as the first
    // entry line's digits.
    std::size_t name_line_width = std::to_string(layout.first_entry_line).size();
    layout.name_line = ask_custom_number(console, {"Which line includes the directory name ? "},
                                         number_field(layout.name_line, name_line_width), 1,
                                         layout.first_entry_line - 1, name_line_width);
    print_line_break(console);
    layout.name_column =
        ask_custom_number(console, {"What is the left column of the directory NAME ? "},
                          std::to_string(layout.name_column), 1, highest_header_column);
    print_line_break(console);
    // Unlike the name column, 0 passes here and is the default. Its leading blank makes the field
    // two places wide, enough for 74.
    layout.number_column =
        ask_custom_number(console, {"What is the left column of the directory NUMBER ? "}, " 0", 0,
                          highest_header_column);
    print_line_break(console);
}

} // namespace

NamingMode ask_naming_mode(Console& console)
{
    clear_window(console);
    locate(console, 2, 1);
    print_lines(console, {"Are your files named  DIRxx   OR ", "descriptive Names     OR ",
                          "all dirs in 1 file   (D/N/1) ? "});
    switch (ask_letter(console, "dDnN1", 'D')) {
    case 'D':
        return NamingMode::dir_numbers;
    case '1':
        return NamingMode::one_file;
    default:
        return NamingMode::names;
    }
}

RangeOutcome ask_directory_range(Console& console, RunOptions& options)
{
    std::int16_t start = ask_start(console);
    // Only the upper limit is tested in the loop. A blank start counts as 0, leaves the loop and
    // returns below before the options are touched.
    while (start > highest_start)
        start = ask_start(console);
    if (start == 0)
        return RangeOutcome::dupe_finder_alone;
    std::int16_t end = ask_end(console, start);
    clear_window(console);
    fill_listing_list(options, start, end);
    return RangeOutcome::listings_chosen;
}

std::string ask_listing_file_name(Console& console)
{
    clear_window(console);
    print_line_breaks(console, 2);
    print_text(console, "What is the file name of the 1 file ? ");
    std::string name(default_listing_file_name);
    edit_field(console, "all", name, field_foreground, field_background);
    // The name goes back as the editor leaves it, so a caller must allow for blanks behind a short
    // name.
    return name;
}

HeaderLayout ask_header_layout(Console& console)
{
    clear_window(console);
    locate(console, 2, 1);
    print_text(console, "Which file header standard do you use?");
    print_line_breaks(console, 2);
    print_text(console, "cHannel1 - Custom - Wolkin!   (H/C/W)? ");
    // Answer H, or one that is neither W nor C, keeps this layout. The custom questions change
    // this copy, so its values are their first defaults.
    HeaderLayout layout = channel1_layout;
    char answer = ask_letter(console, "HhcCwW", 'H');
    if (answer == 'W')
        layout = wolkin_layout;
    else if (answer == 'C')
        ask_custom_layout(console, layout);
    return layout;
}

DeleteListings ask_delete_listings(Console& console)
{
    clear_window(console);
    locate(console, 1, 1);
    print_lines(console, {"You may need to delete files as we go to make disk",
                          "           space for the new file."});
    print_line_breaks(console, 2);
    print_text(console, "Delete file listings after reading (y/n)? ");
    return ask_letter(console, "nyYN", 'N') == 'Y' ? DeleteListings::yes : DeleteListings::no;
}

RunDupeFinder ask_run_dupe_finder(Console& console)
{
    // Printed where the cursor stands, without clearing the window, so what is already shown there
    // stays.
    print_text(console, "Run the DUPE finder now (y/n)? ");
    return ask_letter(console, "ynNY", 'Y') == 'N' ? RunDupeFinder::no : RunDupeFinder::yes;
}

FinderChoice ask_finder_options(Console& console)
{
    FinderChoice choice;
    clear_window(console);
    print_line_break(console);
    print_lines(console,
                {"Hunt for dupes by matching the", "FULL name or SHORTened name (F/S) ? "});
    choice.match_mode =
        ask_letter(console, "fFsS", 'F') == 'S' ? MatchMode::short_name : MatchMode::full_name;
    clear_window(console);
    print_line_break(console);
    print_lines(console, {"Embed printer codes for compressed print",
                          "in the text file?     EPSON - dot matrix",
                          "LASERJET  or  NONE     (E/L/N)   ? "});
    switch (ask_letter(console, "eElLnN", 'E')) {
    case 'E':
        choice.printer_codes = PrinterCodeSet::epson;
        break;
    case 'L':
        choice.printer_codes = PrinterCodeSet::laserjet;
        break;
    // Both N and a blank come here, so a blanked field gives none and not the epson set that the
    // offered E stands for.
    default:
        choice.printer_codes = PrinterCodeSet::none;
        break;
    }
    return choice;
}
