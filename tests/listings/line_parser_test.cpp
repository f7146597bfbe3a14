/*
 * Checks how an entry line is cut at fixed columns into the fields of a directory record,
 * including lines that are too short, hold no entry or carry odd dates. The cases build most lines
 * with entry_line and compare the text fields as one RecordFields value; the directory fields,
 * which come from the current directory and not from the line, have a test of their own.
 */
#include "frontend/listings/line_parser.h"

#include "tests/listings/listing_fixture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

const CurrentDirectory utilities{"Utilities and Tools", 3};

// The text fields alone, so that one comparison covers them and a failure prints them together.
struct RecordFields {
    std::string file_name, extension, size, file_date, description;
    bool operator==(const RecordFields&) const = default;
};

std::ostream& operator<<(std::ostream& stream, const RecordFields& fields)
{
    // The quotes make the padding blanks visible in a failure message.
    return stream << '"' << fields.file_name << "\" \"" << fields.extension << "\" \""
                  << fields.size << "\" \"" << fields.file_date << "\" \"" << fields.description
                  << '"';
}

RecordFields fields_of(const DirectoryRecord& record)
{
    return {record.file_name, record.extension, record.size, record.file_date, record.description};
}

} // namespace

TEST(ParseEntryLine, TakesTheFieldsFromTheirColumns)
{
    struct Case {
        std::string line;
        RecordFields fields;
    };
    const std::string blank_description(40, ' ');
    // A missing size stays empty and a missing date gives 19, while name, extension and
    // description are always padded. The 38 dashes show the columns: eight for the name, eight for
    // the size, and five left over from column 34 on for the description. The name ends at its
    // first dot, so A.B.C.D has the extension B.C.
    const Case cases[] = {
        {entry_line("PKZ204G.EXE", "202574", "02-01-93", "PKWARE compression utility"),
         {"PKZ204G ", "EXE", "  202574", "19930201", "PKWARE compression utility              "}},
        {entry_line("README", "812", "12-31-93", "Read me first"),
         {"README  ", "   ", "     812", "19931231", "Read me first" + std::string(27, ' ')}},
        {entry_line(".PROFILE", "100", "01-15-92", "x"),
         {"        ", "PRO", "     100", "19920115", "x" + std::string(39, ' ')}},
        {entry_line("ABCDEFGHIJ.T", "10", "01-15-92", "x"),
         {"ABCDEFGH", "T  ", "      10", "19920115", "x" + std::string(39, ' ')}},
        {entry_line("A.B.C.D", "10", "01-15-92", ""),
         {"A       ", "B.C", "      10", "19920115", blank_description}},
        {entry_line("LONG.TXT", "10", "01-15-92", std::string(40, 'd') + "cut off"),
         {"LONG    ", "TXT", "      10", "19920115", std::string(40, 'd')}},
        {std::string(38, '-'),
         {"--------", "   ", "--------", "19------", "-----" + std::string(35, ' ')}},
        {"", {"        ", "   ", "", "19", blank_description}},
        {"NAME.ZIP", {"NAME    ", "ZIP", "", "19", blank_description}},
        {"NAME.ZIP       1234", {"NAME    ", "ZIP", "  1234", "19", blank_description}},
    };
    for (const Case& test : cases)
        EXPECT_EQ(fields_of(parse_entry_line(test.line, utilities)), test.fields) << test.line;
}

TEST(ParseEntryLine, DatesAboveThreeAreNoDatesAndYearsBelowEightyAreAfter1999)
{
    struct Case {
        std::string date_field;
        std::string file_date;
    };
    // The result is the century, the field's last two characters, its first two, then the fourth
    // and fifth. 12-3 thus gives 19, -3, 12 and 3. The century is 20 when the last two are digits
    // below 80, so 05 gives 200505, but a lone 0 gives 1900. A first character above 3 makes it
    // 19000000.
    const Case cases[] = {
        {"02-01-93", "19930201"},
        {"12/31/93", "19931231"},
        {"12-31-99", "19991231"},
        {"01-01-00", "20000101"},
        {"06-15-05", "20050615"},
        {"06-15-79", "20790615"},
        {"06-15-80", "19800615"},
        {"06-15-7x", "197x0615"},
        {"06-15- 5", "19 50615"},
        {"45-01-05", "19000000"},
        {"05", "200505"},
        {"0", "1900"},
        {"Feb 1 93", "19000000"},
        {"45-01-93", "19000000"},
        {"9", "19000000"},
        {" 2-01-93", "1993 201"},
        {"3", "1933"},
        {"12-3", "19-3123"},
        {"\xB3"
         "1-01-93",
         "19000000"},
    };
    for (const Case& test : cases) {
        // The first 23 characters end right before the date column, so a short date field also
        // ends the line, with no blanks after it.
        std::string line = entry_line("FILE.ZIP", "10", "", "").substr(0, 23) + test.date_field;
        EXPECT_EQ(parse_entry_line(line, utilities).file_date, test.file_date) << test.date_field;
    }
}

TEST(ParseEntryLine, CopiesTheCurrentDirectory)
{
    DirectoryRecord record = parse_entry_line("FILE.ZIP", utilities);
    EXPECT_EQ(record.directory_number, 3);
    // The name is cut to ten characters.
    EXPECT_EQ(record.directory_name, "Utilities ");
}
