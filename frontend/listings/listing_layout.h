#pragma once
// The layouts in which boards keep their listings, each declared once with the name that
// options and lines give it.

#include <array>
#include <optional>
#include <string_view>

enum class ListingLayout { pcboard, files_bbs, synchronet_filelist, descript_ion };

// A value of the layout option: a layout, or none for the layout of each listing detected from
// its first lines.
struct LayoutChoice {
    std::string_view name;
    std::optional<ListingLayout> layout;
    std::string_view help;
};

inline constexpr std::array<LayoutChoice, 5> layout_choices{{
    {"auto", std::nullopt, "each listing's layout detected from its first lines"},
    {"pcboard", ListingLayout::pcboard, "DIRxx columns after the header of the header layout"},
    {"files-bbs", ListingLayout::files_bbs, "FILES.BBS: the name, size and date, description"},
    {"synchronet-filelist", ListingLayout::synchronet_filelist, "a Synchronet file list export"},
    {"descript-ion", ListingLayout::descript_ion, "DESCRIPT.ION: the name, then its description"},
}};

// The choice of this name; none for a name that is no choice.
std::optional<LayoutChoice> layout_choice_named(std::string_view name);

// The name of the layout, as the batch line of a listing says it.
std::string_view layout_name(ListingLayout layout);
