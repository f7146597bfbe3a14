/*
 * Reads a FILES.BBS listing line by line and hands the sink an entry for each line that begins
 * one. The first byte decides whether a line is an entry; then the two words after the name are
 * tried as size and date, and what they do not use up becomes the description.
 */
#include "frontend/listings/files_bbs_reader.h"

#include "frontend/listings/listing_words.h"

namespace {

constexpr char comment_mark = '-';
constexpr char hidden_mark = '@';

bool begins_entry(std::string_view line)
{
    if (line.empty())
        return false;
    auto first = static_cast<unsigned char>(line.front());
    bool text_byte = first < ' ' || first > '~';
    return !text_byte && !is_word_gap(line.front()) && first != comment_mark && first != '|' &&
           first != '+';
}

// A date that is no size: written with separators.
bool is_separated_date(std::string_view word)
{
    // Six plain digits can also be read as a size, so they fail here.
    return date_of_word(word) && !size_of_word(word, SizeMultipliers::refused);
}

} // namespace

std::optional<BoardEntry> files_bbs_entry(std::string_view line)
{
    if (!begins_entry(line))
        return std::nullopt;
    BoardEntry entry;
    // Starting at 1 keeps the hidden mark out of the name.
    LineWord name = word_at(line, line.front() == hidden_mark ? 1 : 0);
    entry.name = name.text;
    LineWord first = word_at(line, name.end());
    LineWord second = word_at(line, first.end());
    std::optional<std::uint64_t> first_size = size_of_word(first.text, SizeMultipliers::refused);
    std::optional<std::uint64_t> second_size = size_of_word(second.text, SizeMultipliers::refused);
    // Stands when neither word fits a case below, so that the description keeps them.
    std::size_t description_start = name.end();
    // Size then date as a rule; a six-digit word alone is a size, never a YYMMDD date.
    if (first_size && date_of_word(second.text)) {
        entry.size_bytes = first_size;
        entry.date = date_of_word(second.text);
        description_start = second.end();
    } else if (date_of_word(first.text) && second_size) {
        // The second word settles a doubtful first one: in "930102 5000" the six digits are the
        // date, because a size follows them.
        entry.date = date_of_word(first.text);
        entry.size_bytes = second_size;
        description_start = second.end();
    } else if (is_separated_date(first.text)) {
        entry.date = date_of_word(first.text);
        description_start = first.end();
    } else if (first_size) {
        entry.size_bytes = first_size;
        description_start = first.end();
    }
    entry.description = text_from(line, description_start);
    return entry;
}

void read_files_bbs(Listing& listing, const BoardEntrySink& entries)
{
    while (!at_end(listing))
        if (std::optional<BoardEntry> entry = files_bbs_entry(read_line(listing)))
            entries(*entry);
}
