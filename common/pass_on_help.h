#pragma once
// The help lines of the pass-on options (common/pass_on_options.h), made from their table for
// both programs' --help.

#include <string>

// pairscan's: each option with the name of its value, its help aligned in a column after the
// widest of them, a word option's words after it with the default marked, wrapped at 80
// columns.
std::string finder_help_lines();

// pruneway's: the options that share a line side by side, a word option with its words, then
// the line's help and the default in brackets, wrapped at 80 columns.
std::string batch_help_lines();
