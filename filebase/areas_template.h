#pragma once
// The start of an area map for the sysop to fill in: one commented line for every area of
// the table, with its key and name and the directory left empty.

#include "filebase/listed_file.h"

#include <span>
#include <string>

// The map's text: a few lines that say how to fill it in, then a line for each area in the
// order given. An area keeps the key NUMBER unless another area shares its number; then
// both are keyed NUMBER/NAME.
std::string area_map_template(std::span<const TableArea> areas);
