/*
 * Reads the options of an upload check into a request, then judges the request as a whole.
 * take_check_option handles one option, returns the index of the last argument it used and names
 * the list that the option opened. check_problem belongs after all arguments are read, since it
 * compares options that may come in any order. An empty problem text means that nothing is wrong.
 */
#include "dupefinder/check_options.h"

#include "dupefinder/command_tail.h"

#include <optional>

namespace {
constexpr std::string_view check_option = "--check";
constexpr std::string_view check_file_option = "--check-file";
constexpr std::string_view match_option = "--match";
constexpr std::string_view areas_option = "--areas";

// What follows the "=" of the argument, when it has one.
std::optional<std::string_view> value_in(std::string_view argument)
{
    // Only the first "=" divides: "--check=a=b" has the value "a=b". "--check=" has an empty value
    // and "--check" none, which take_list_start treats differently.
    std::size_t equals = argument.find('=');
    if (equals == std::string_view::npos)
        return std::nullopt;
    return argument.substr(equals + 1);
}

std::string take_match_mode(UploadCheckRequest& check, std::string_view word)
{
    check.match_mode_given = true;
    for (MatchMode mode : {MatchMode::full_name, MatchMode::short_name})
        if (match_mode_name(mode) == word) {
            check.match_mode = mode;
            return {};
        }
    return "--match takes full or short, not '" + std::string(word) + "'";
}

// Takes the first name or path of a list from the option's own argument.
std::string take_list_start(std::vector<std::string>& list, std::string_view option,
                            std::optional<std::string_view> value)
{
    // A bare option is no problem yet; check_problem refuses the list if it is still empty at the
    // end.
    if (!value)
        return {};
    if (value->empty())
        return std::string(option) + "= names nothing";
    list.emplace_back(*value);
    return {};
}

std::string name_of(std::string_view argument)
{
    return std::string(argument.substr(0, argument.find('=')));
}
} // namespace

bool is_check_asked(const UploadCheckRequest& check)
{
    return check.names_asked || check.files_asked;
}

bool is_check_option(std::string_view name)
{
    return name == check_option || name == check_file_option || name == match_option;
}

int take_check_option(UploadCheckRequest& check, int index, int argument_count,
                      const char* const* arguments, CheckList& list, std::string& problem)
{
    std::string_view argument = arguments[index];
    std::string name = name_of(argument);
    std::optional<std::string_view> value = value_in(argument);
    if (name == match_option) {
        // "--match short" uses up the next argument too, so the index returned is one higher. As
        // the last argument, --match gets an empty word, which is refused.
        if (!value && index + 1 < argument_count)
            value = arguments[++index];
        problem = take_match_mode(check, value.value_or(""));
        return index;
    }
    // Any name but --match and --check is taken as --check-file, so the caller must have asked
    // is_check_option first.
    if (name == check_option) {
        check.names_asked = true;
        list = CheckList::names;
        problem = take_list_start(check.names, name, value);
    } else {
        check.files_asked = true;
        list = CheckList::files;
        problem = take_list_start(check.files, name, value);
    }
    return index;
}

std::string check_problem(const UploadCheckRequest& check, const ExportOptions& exports,
                          std::string_view command_tail)
{
    // This comes before the return for runs without a check, which would otherwise let a lone
    // --match pass unnoticed. It also refuses --match beside --check-file alone.
    if (check.match_mode_given && !check.names_asked)
        return "--match is for --check; the command tail's s chooses short names for the report";
    if (!is_check_asked(check))
        return {};
    if (check.names_asked && check.names.empty())
        return "--check needs a NAME, or - for names from standard input";
    if (check.files_asked && check.files.empty())
        return "--check-file needs a PATH";
    // given holds the options as they were typed, so a --keep is refused even when it names the
    // default rule.
    for (const GivenOption& given : exports.given)
        if (given.name != areas_option)
            return "an upload check takes no " + std::string(given.name);
    if (check.files_asked && exports.area_map.empty())
        return "--check-file needs --areas";
    // The tail counts its leading blank: " PW7" passes and " PW7s" does not. The message drops
    // that first character.
    if (!command_tail.empty() && command_tail != " " + std::string(access_token))
        return "an upload check takes no command tail but the token: '" +
               std::string(command_tail.substr(1)) + "'";
    return {};
}
