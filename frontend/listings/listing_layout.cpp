/*
 * Searches the layout_choices table both ways, from name to choice and from layout to name.
 */
#include "frontend/listings/listing_layout.h"

#include <algorithm>

std::optional<LayoutChoice> layout_choice_named(std::string_view name)
{
    auto choice = std::find_if(layout_choices.begin(), layout_choices.end(),
                               [&](const LayoutChoice& each) { return each.name == name; });
    if (choice == layout_choices.end())
        return std::nullopt;
    return *choice;
}

std::string_view layout_name(ListingLayout layout)
{
    auto choice = std::find_if(layout_choices.begin(), layout_choices.end(),
                               [&](const LayoutChoice& each) { return each.layout == layout; });
    // Relies on every ListingLayout value having a row in the table; the "auto" row, with no
    // layout, never matches.
    return choice->name;
}
