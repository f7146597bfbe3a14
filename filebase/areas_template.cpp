/*
 * Builds the text of a starting area map: the fixed heading, then one commented line for each area
 * in the order given. Each area is compared with the whole list, because its key depends on
 * whether its number occurs again there.
 */
#include "filebase/areas_template.h"

#include "filebase/area_map.h"

#include <algorithm>

namespace {
constexpr std::string_view template_heading =
    "# Area map for pairscan --areas=FILE: one area a line, its fields separated by tabs:\n"
    "# the area key, the directory of its files, and optionally its listing and its full\n"
    "# name. Directories and listings are absolute or relative to the listing directory.\n"
    "# To check an area, remove the # before it and fill in its directory after the key.\n";

bool shares_its_number(std::span<const TableArea> areas, const TableArea& area)
{
    return std::count_if(areas.begin(), areas.end(),
                         [&](const TableArea& other) { return other.number == area.number; }) > 1;
}

std::string template_line(std::span<const TableArea> areas, const TableArea& area)
{
    std::string name = area_name_text(area.name);
    // Such an area still gets a line, but one that explains itself, as no key could be written for
    // it.
    if (area.number < 1 || area.number > highest_area_number)
        return "# The area " + std::to_string(area.number) + " (" + name +
               ") cannot be mapped: area keys run from 1 to 999.\n";
    AreaKey key{area.number, std::nullopt};
    if (shares_its_number(areas, area))
        key.name = name;
    std::string line = "#" + area_key_text(key) + "\t";
    // With the tab after the key these two leave the directory and the listing empty, so the name
    // lands in the fourth field: "#7", three tabs, "Games".
    if (!name.empty())
        line += "\t\t" + name;
    return line + "\n";
}
} // namespace

std::string area_map_template(std::span<const TableArea> areas)
{
    std::string text(template_heading);
    for (const TableArea& area : areas)
        text += template_line(areas, area);
    return text;
}
