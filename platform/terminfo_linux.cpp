/*
 * Looks up terminfo strings through the curses library, which keeps one current description in
 * cur_term. The lookups take no terminal argument, so they read whichever description is current
 * when they run.
 */
#include "platform/terminfo.h"

#include <curses.h>
#include <term.h>

#include <cstring>

bool read_terminal_description(const char* terminal_type, int descriptor,
                               const std::function<void()>& read)
{
    // Saved because setupterm replaces cur_term; it is put back whether or not the type was found.
    TERMINAL* previous = cur_term;
    int error = 0;
    bool described = setupterm(terminal_type, descriptor, &error) == OK;
    if (described) {
        read();
        del_curterm(cur_term);
    }
    set_curterm(previous);
    return described;
}

namespace {

bool is_string_capability(const char* value)
{
    // tigetstr gives null for an absent string and -1 as a pointer for a name that is no string
    // capability.
    return value != nullptr && value != reinterpret_cast<const char*>(-1);
}

std::string without_padding(const char* value)
{
    std::string text;
    for (const char* at = value; *at != '\0'; ++at) {
        if (at[0] == '$' && at[1] == '<') {
            const char* end = std::strchr(at, '>');
            if (end != nullptr) {
                // Lands on the '>', which the loop's own step then passes. A "$<" that is never
                // closed stays as text.
                at = end;
                continue;
            }
        }
        text.push_back(*at);
    }
    return text;
}

} // namespace

std::string terminfo_string(const char* name)
{
    const char* value = tigetstr(name);
    return is_string_capability(value) ? without_padding(value) : std::string();
}

std::string terminfo_string(const char* name, int parameter)
{
    const char* value = tigetstr(name);
    if (!is_string_capability(value))
        return {};
    const char* filled = tiparm(value, parameter);
    return filled != nullptr ? without_padding(filled) : std::string();
}
