#include "frontend/listings/descript_ion_reader.h"

#include "frontend/listings/listing_words.h"

namespace {

constexpr char end_of_description = 0x04; // Ctrl-D
constexpr char quote = '"';

// The quoted name at the start of the text and where the text goes on after it; a name
// whose closing quote is missing runs to the end of the line.
LineWord quoted_name(std::string_view text)
{
    std::size_t closing = text.find(quote, 1);
    std::size_t name_end = closing == std::string_view::npos ? text.size() : closing;
    return {text.substr(1, name_end - 1), 1};
}

} // namespace

std::optional<BoardEntry> descript_ion_entry(std::string_view line)
{
    line = line.substr(0, line.find(end_of_description));
    LineWord name = word_at(line, 0);
    if (name.text.empty())
        return std::nullopt;
    std::size_t description_start = name.end();
    if (name.text.front() == quote) {
        LineWord quoted = quoted_name(line.substr(name.start));
        name = {quoted.text, name.start + quoted.start};
        description_start = std::min(name.end() + 1, line.size());
    }
    if (name.text.empty())
        return std::nullopt;
    return BoardEntry{name.text, std::nullopt, std::nullopt, text_from(line, description_start)};
}

void read_descript_ion(Listing& listing, const BoardEntrySink& entries)
{
    while (!at_end(listing))
        if (std::optional<BoardEntry> entry = descript_ion_entry(read_line(listing)))
            entries(*entry);
}
