/*
 * Appends JSON strings and keys to a text; keys are not escaped.
 */
#include "dupefinder/json_text.h"

#include <cstdio>

void append_json_text(std::string& text, std::string_view utf8)
{
    text += '"';
    for (char character : utf8) {
        if (character == '"' || character == '\\') {
            text += '\\';
            text += character;
        } else if (static_cast<unsigned char>(character) < 0x20) {
            char escape[7];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(character));
            text += escape;
        } else
            text += character;
    }
    text += '"';
}

void append_json_key(std::string& text, char before, std::string_view key)
{
    text += before;
    text += '"';
    text += key;
    text += "\":";
}
