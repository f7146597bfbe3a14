#pragma once
// The command tail as DOS hands it to the dupe finder, and the finder options it carries.

#include "common/program_contract.h"

#include <string>
#include <string_view>

// Owned by the dupe finder's driver; fixed once from the command tail.
struct FinderOptions {
    MatchMode match_mode = MatchMode::full_name;
    PrinterCodeSet printer_codes = PrinterCodeSet::none;
};

// The tail as DOS would hand it over: nothing without arguments, else a blank and the
// arguments joined by blanks.
std::string command_tail_from_arguments(int argument_count, const char* const* arguments);

// True when the access token stands anywhere in the tail.
bool holds_access_token(std::string_view command_tail);

// The options whose lower-case letters stand anywhere in the tail; "l" wins over "e".
FinderOptions finder_options_from_tail(std::string_view command_tail);

// The match mode as the exports name it: "full" or "short".
std::string_view match_mode_name(MatchMode match_mode);
