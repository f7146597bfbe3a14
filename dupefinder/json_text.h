#pragma once
// The pieces that the JSON texts of pairscan are written with: keys, UTF-8 strings, numbers
// that may be missing, and arrays.

#include "dupefinder/export_values.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// UTF-8 text as a JSON string: the quote, the backslash and control codes escaped.
void append_json_text(std::string& text, std::string_view utf8);

// A key of an object, behind the brace that opens it or the comma after the value before it.
void append_json_key(std::string& text, char before, std::string_view key);

// The number, or null.
template <std::integral Number>
void append_json_number(std::string& text, const std::optional<Number>& number)
{
    if (number)
        append_decimal(text, *number);
    else
        text += "null";
}

// A JSON array of the items, each written by append_item.
template <typename Items, typename AppendItem>
void append_json_array(std::string& text, const Items& items, const AppendItem& append_item)
{
    char before = '[';
    for (const auto& item : items) {
        text += before;
        append_item(item);
        before = ',';
    }
    text += before == '[' ? "[]" : "]";
}
