/*
 * Reads a descriptor number from an environment variable, taking it only if the whole text is one
 * decimal number.
 */
#include "platform/inherited_descriptor.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

std::optional<int> inherited_descriptor(const char* variable)
{
    const char* text = std::getenv(variable);
    if (text == nullptr)
        return std::nullopt;
    int descriptor = -1;
    const char* end = text + std::strlen(text);
    auto [last, error] = std::from_chars(text, end, descriptor);
    // "3" passes; "2", "3x" and "" do not.
    if (error != std::errc() || last != end || descriptor < 3)
        return std::nullopt;
    return descriptor;
}
