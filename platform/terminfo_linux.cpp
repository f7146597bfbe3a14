#include "platform/terminfo.h"

#include <curses.h>
#include <term.h>

#include <cstring>

bool read_terminal_description(const char* terminal_type, int descriptor,
                               const std::function<void()>& read)
{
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

std::string terminfo_string(const char* name)
{
    const char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<const char*>(-1))
        return {};
    std::string text;
    for (const char* at = value; *at != '\0'; ++at) {
        if (at[0] == '$' && at[1] == '<') {
            const char* end = std::strchr(at, '>');
            if (end != nullptr) {
                at = end;
                continue;
            }
        }
        text.push_back(*at);
    }
    return text;
}
