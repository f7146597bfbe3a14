#pragma once
// Text on a program's standard output and standard error: written out at once and checked, so
// that an output that fails is a failure like any other.

#include <cstdio>
#include <string_view>

// Every byte of the text written to the stream and flushed; false when the stream failed, with
// errno saying why.
bool write_to_stream(std::FILE* stream, std::string_view text);

// A line for a terminal or a log: the text with its control characters shown as their glyphs,
// then a line break, written as above.
bool write_line_to_stream(std::FILE* stream, std::string_view text);
