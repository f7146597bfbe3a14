/*
 * Joins the arguments into one tail, then finds options by plain, case-sensitive search, so a
 * letter counts wherever it stands, even inside a longer word.
 */
#include "dupefinder/command_tail.h"

namespace {
bool holds_letter(std::string_view command_tail, char letter)
{
    return command_tail.find(letter) != std::string_view::npos;
}
} // namespace

std::string command_tail_from_arguments(int argument_count, const char* const* arguments)
{
    std::string tail;
    // Starts at 1 to skip the program's name; the arguments "A" and "b" give " A b", with the
    // leading blank.
    for (int index = 1; index < argument_count; ++index) {
        tail += ' ';
        tail += arguments[index];
    }
    return tail;
}

bool holds_access_token(std::string_view command_tail)
{
    return command_tail.find(access_token) != std::string_view::npos;
}

FinderOptions finder_options_from_tail(std::string_view command_tail)
{
    // Holds the defaults, full_name and none, which stay when no option letter is found.
    FinderOptions options;
    if (holds_letter(command_tail, short_name_letter))
        options.match_mode = MatchMode::short_name;
    if (holds_letter(command_tail, laserjet_codes_letter))
        options.printer_codes = PrinterCodeSet::laserjet;
    else if (holds_letter(command_tail, epson_codes_letter))
        options.printer_codes = PrinterCodeSet::epson;
    return options;
}

std::string_view match_mode_name(MatchMode match_mode)
{
    return match_mode == MatchMode::short_name ? "short" : "full";
}
