/*
 * Turns key presses into edits of a line of fixed width on the text screen. edit_field resolves
 * the accepted characters, opens a field on a copy of the caller's value, then repeats: place the
 * cursor, present the screen, read a key, act on it. act_on_key closes the field, types the
 * character or passes the key to move_or_delete. The caller's string changes only when a closing
 * key arrives, which is what lets Esc bring the entry text back.
 */
#include "frontend/ui/field_editor.h"

#include "frontend/ui/text_window.h"
#include "platform/terminal.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

constexpr char fill_character = ' ';
constexpr KeyCode first_typed_character = 32, last_typed_character = 254;

enum class TypingMode { insert, overwrite };

struct CharacterClass {
    std::string_view name;
    std::string_view characters;
};

// Names stand in capitals because the lookup compares them with the upper-cased request. ALL is
// not among them, as its characters are built by a loop.
constexpr std::array<CharacterClass, 4> lettered_classes{{
    {"NUMS", "1234567890"},
    {"UPPER", " ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
    {"CHARS", " ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"},
    {"LOWER", " abcdefghijklmnopqrstuvwxyz"},
}};

// Printable ASCII without the double quote.
std::string all_characters()
{
    std::string characters;
    for (char character = ' '; character <= '~'; ++character)
        if (character != '"')
            characters.push_back(character);
    return characters;
}

std::string upper_case(std::string_view text)
{
    std::string upper(text);
    for (char& character : upper)
        if (character >= 'a' && character <= 'z')
            character = static_cast<char>(character - 'a' + 'A');
    return upper;
}

// The characters a field takes: a class by its name in any case, else the set as given.
std::string accepted_characters(std::string_view allowed_set)
{
    // A literal set that spells a class name is taken as the class: "nums" gives the ten digits,
    // not the letters n, u, m and s.
    std::string name = upper_case(allowed_set);
    if (name == "ALL")
        return all_characters();
    for (const CharacterClass& character_class : lettered_classes)
        if (name == character_class.name)
            return std::string(character_class.characters);
    return std::string(allowed_set);
}

// One open field: where it stands, what it shows and where the editing cursor is.
struct Field {
    int row = 1;
    int column = 1;
    // Its length is the field's width, so an edit must drop as many characters as it adds.
    std::string display;
    int cursor_offset = 0; // 0 to width: the place after the last one is reachable
    TypingMode mode = TypingMode::insert;
    std::uint8_t attribute = 0;

    int width() const
    {
        return static_cast<int>(display.size());
    }
    bool cursor_inside() const
    {
        return cursor_offset < width();
    }
    // The place just after the text, that is after the last place that is not a fill.
    int text_end() const
    {
        // "AB C  " gives 4: the blank inside the text counts, the fills after it do not.
        std::size_t last = display.find_last_not_of(fill_character);
        return last == std::string::npos ? 0 : static_cast<int>(last) + 1;
    }
};

void draw_field(Console& console, const Field& field)
{
    for (int offset = 0; offset < field.width(); ++offset)
        put_cell(console.screen, field.row, field.column + offset,
                 static_cast<std::uint8_t>(field.display[static_cast<std::size_t>(offset)]),
                 field.attribute);
    present_screen_throttled();
}

void set_cursor_shape(TextScreen& screen, TypingMode mode)
{
    bool insert = mode == TypingMode::insert;
    screen.cursor_top_line = insert ? insert_cursor_top_line : overwrite_cursor_top_line;
    screen.cursor_bottom_line = insert ? insert_cursor_bottom_line : overwrite_cursor_bottom_line;
}

// Removes the place at offset; the places after it move left and a fill enters at the end.
void remove_place(Field& field, int offset)
{
    // With offset 1, "ABCD" becomes "ACD ". The offset must be below the width: at the width
    // itself nothing would be erased and the added fill would widen the field.
    field.display.erase(static_cast<std::size_t>(offset), 1);
    field.display.push_back(fill_character);
}

void type_character(Field& field, char character)
{
    auto place = static_cast<std::size_t>(field.cursor_offset);
    // Inserting pushes out the character in the last place, even one that is not a blank: X typed
    // at offset 1 turns "ABCD" into "AXBC", while overwriting gives "AXCD". Both need the cursor
    // inside the field, which act_on_key checks first.
    if (field.mode == TypingMode::insert) {
        field.display.insert(place, 1, character);
        field.display.pop_back();
    } else {
        field.display[place] = character;
    }
    ++field.cursor_offset;
}

// The answer: the text of the field without leading blanks, blank-filled to the width.
std::string closing_value(const Field& field)
{
    // "  AB  " becomes "AB    ". A field of blanks alone has no first character and must skip
    // substr, which would throw; the resize then makes it all blanks again.
    std::size_t first = field.display.find_first_not_of(fill_character);
    std::string answer = first == std::string::npos ? std::string() : field.display.substr(first);
    answer.resize(field.display.size(), ' ');
    return answer;
}

enum class FieldState { open, closed };

// Acts on one key that neither closes the field nor is typed into it.
void move_or_delete(Console& console, Field& field, KeyCode key_code)
{
    switch (key_code) {
    case key::backspace:
        if (field.cursor_offset > 0) {
            // The cursor steps back before the removal, so the place to its left is the one that
            // goes.
            remove_place(field, --field.cursor_offset);
            draw_field(console, field);
        }
        break;
    case key::del:
        if (field.cursor_inside()) {
            remove_place(field, field.cursor_offset);
            draw_field(console, field);
        }
        break;
    case key::home:
        field.cursor_offset = 0;
        break;
    case key::left:
        field.cursor_offset = std::max(field.cursor_offset - 1, 0);
        break;
    case key::right:
        // The limit is the end of the text, not the width: with "AB" in a field of six, the cursor
        // goes from 1 to 2 and stays there.
        field.cursor_offset = std::min(field.cursor_offset + 1, field.text_end());
        break;
    case key::end:
        field.cursor_offset = field.text_end();
        break;
    case key::insert:
        field.mode = field.mode == TypingMode::insert ? TypingMode::overwrite : TypingMode::insert;
        set_cursor_shape(console.screen, field.mode);
        break;
    default:
        beep(console.speaker);
    }
}

FieldState act_on_key(Console& console, Field& field, const std::string& accepted, KeyCode key_code)
{
    if (key_code == key::enter || key_code == key::tab || key_code == key::up ||
        key_code == key::down)
        return FieldState::closed;
    if (key_code >= first_typed_character && key_code <= last_typed_character) {
        auto character = static_cast<char>(key_code);
        // A character that is not accepted, or that comes when the cursor stands past the last
        // place, is dropped without a beep; only keys unknown to move_or_delete sound one.
        if (field.cursor_inside() && accepted.find(character) != std::string::npos) {
            type_character(field, character);
            draw_field(console, field);
        }
        return FieldState::open;
    }
    move_or_delete(console, field, key_code);
    return FieldState::open;
}

void put_screen_cursor(Console& console, const Field& field, std::uint8_t visible)
{
    console.screen.cursor_row = field.row;
    console.screen.cursor_column = field.column + field.cursor_offset;
    console.screen.cursor_visible = visible;
}

Field open_field(Console& console, const std::string& value, Colour foreground, Colour background)
{
    // A wrap that is due after a full window row happens before the field begins.
    if (console.screen.cursor_column > console.window.right_column)
        print_line_break(console);
    // The value's length becomes the width, so the caller pads it to the room the answer may take.
    Field field{console.screen.cursor_row, console.screen.cursor_column, value};
    field.attribute = attribute_of(foreground, background);
    field.cursor_offset = field.text_end();
    draw_field(console, field);
    return field;
}

} // namespace

void edit_field(Console& console, std::string_view allowed_set, std::string& value,
                Colour foreground, Colour background)
{
    const std::string accepted = accepted_characters(allowed_set);
    Field field = open_field(console, value, foreground, background);
    for (;;) {
        // Needed before each key, as the arrow, Home, End and Insert keys change the cursor
        // without redrawing the field.
        put_screen_cursor(console, field, 1);
        present_screen();
        KeyCode key_code = read_key(console.keyboard);
        if (key_code == key::escape) {
            field.display = value;
            field.cursor_offset = field.width();
            draw_field(console, field);
            break;
        }
        if (act_on_key(console, field, accepted, key_code) == FieldState::closed) {
            value = closing_value(field);
            break;
        }
    }
    put_screen_cursor(console, field, 0);
}
