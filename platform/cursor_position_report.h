#pragma once
// The terminal's answer to a cursor position request (ESC [ 6 n): ESC [ row ; column R.

#include <optional>
#include <string_view>

// The row of the first complete answer in what the terminal sent, whatever came before it;
// nothing while no complete answer has come.
std::optional<int> cursor_row_from_report(std::string_view received);
