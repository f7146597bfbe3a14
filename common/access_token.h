#pragma once
// The three characters that the front end puts first in the dupe finder's command tail and
// without which the dupe finder refuses to run. They hold none of the option letters s, e, l.

#include <string_view>

constexpr std::string_view access_token = "PW7";
static_assert(access_token.size() == 3);
static_assert(access_token.find_first_of("sel") == std::string_view::npos);
