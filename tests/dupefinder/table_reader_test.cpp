/*
 * Checks how a dBASE table file is bound and how field texts are turned into numbers and dates.
 * The tables come either from the fixture, whose standard layout is also damaged for the error
 * cases, or from a header built here with other fields, orders and widths. Each binding test works
 * in a TemporaryDirectory, loads the table by name and looks at the error or at fields read
 * through the bound table. The file name's letter case often differs between writing and loading,
 * which has to make no difference.
 */
#include "dupefinder/table_reader.h"

#include "tests/dupefinder/table_fixture.h"
#include "tests/support/temporary_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {
struct FieldSpec {
    std::string name;
    int width;
};

// A header as another dBASE writer may make it: fields in any order with any names and
// widths, descriptor positions left 0, and room behind the descriptors' end mark.
std::string custom_header(const std::vector<FieldSpec>& fields, std::uint32_t record_count,
                          std::uint8_t version, int spare_header_bytes)
{
    // The eight fields and 263 spare bytes used below give 32 + 256 + 1 + 263 = 552, or 0228h, so
    // both bytes of the stored length matter.
    int header_bytes = 32 + 32 * static_cast<int>(fields.size()) + 1 + spare_header_bytes;
    // Starts at 1 for the deletion flag in front of the fields.
    int record_bytes = 1;
    for (const FieldSpec& field : fields)
        record_bytes += field.width;
    std::string header(32, '\0');
    header[0] = static_cast<char>(version);
    // The count is stored low byte first, as are the two lengths after it.
    for (int index = 0; index < 4; ++index)
        header[4 + index] = static_cast<char>(record_count >> (8 * index));
    header[8] = static_cast<char>(header_bytes & 0xFF);
    header[9] = static_cast<char>(header_bytes >> 8);
    header[10] = static_cast<char>(record_bytes & 0xFF);
    header[11] = static_cast<char>(record_bytes >> 8);
    for (const FieldSpec& field : fields) {
        std::string descriptor(32, '\0');
        // Replaces as many zeros as the name has letters, which keeps the descriptor at 32 bytes.
        // The name has to end before the type at byte 11.
        descriptor.replace(0, field.name.size(), field.name);
        descriptor[11] = 'C';
        descriptor[16] = static_cast<char>(field.width);
        header += descriptor;
    }
    header += '\x0D';
    header += std::string(spare_header_bytes, '\0');
    return header;
}

// Values are matched to fields by position, so there has to be one for each. Short values are
// blank-filled and long ones cut, which keeps the record at the length its header states.
std::string custom_record(const std::vector<FieldSpec>& fields,
                          const std::vector<std::string>& values)
{
    std::string record = " ";
    for (std::size_t index = 0; index < fields.size(); ++index) {
        std::string value = values[index];
        value.resize(fields[index].width, ' ');
        record += value;
    }
    return record;
}

TEST(TableBinding, FieldsAreFoundByNameInAnyOrderAndCaseBesideOthers)
{
    TemporaryDirectory directory;
    std::vector<FieldSpec> fields = {{"descriptn", 40}, {"Size", 8},    {"NOTES", 5},
                                     {"FileName", 8},   {"dno", 3},     {"EXT", 3},
                                     {"DIRECTORY", 10}, {"FILEDATE", 8}};
    std::string bytes =
        custom_header(fields, 2, 0x83, 263) +
        custom_record(fields,
                      {"First one", "   77", "n1", "ALPHA", " 12", "TXT", "GAMES", "20050307"}) +
        custom_record(fields,
                      {"Second", "       9", "n2", "beta", "999", "", "UTILS", "        "}) +
        "\x1A";
    write_file("bbs_dirs.dbf", bytes);
    BoundTable table;
    ASSERT_EQ(load_table("BBS_DIRS.DBF", table), FatalError::none);
    ASSERT_EQ(table.record_count, 2u);
    EXPECT_EQ(field_text(table, 0, DirectoryField::filename), "ALPHA   ");
    EXPECT_EQ(field_text(table, 0, DirectoryField::ext), "TXT");
    EXPECT_EQ(field_text(table, 0, DirectoryField::dno), " 12");
    EXPECT_EQ(field_text(table, 0, DirectoryField::directory), "GAMES     ");
    // The text comes back as stored: five characters filled to 8 on the right, not aligned anew.
    EXPECT_EQ(field_text(table, 0, DirectoryField::size), "   77   ");
    EXPECT_EQ(field_text(table, 0, DirectoryField::filedate), "20050307");
    EXPECT_EQ(field_text(table, 0, DirectoryField::descriptn).substr(0, 10), "First one ");
    EXPECT_EQ(field_text(table, 1, DirectoryField::filename), "beta    ");
    EXPECT_EQ(field_text(table, 1, DirectoryField::ext), "   ");
    EXPECT_EQ(field_text(table, 1, DirectoryField::size), "       9");
}

TEST(TableBinding, TheFrontEndsTableIsBound)
{
    TemporaryDirectory directory;
    write_table({{.filename = "ONE"}, {.filename = "TWO", .description = "Second file"}});
    BoundTable table;
    ASSERT_EQ(load_table("bbs_dirs.dbf", table), FatalError::none);
    EXPECT_EQ(table.record_count, 2u);
    // The 32 bytes at the start, 7 descriptors of 32 and their end mark make 257; the deletion
    // flag and 80 characters of fields make 81.
    EXPECT_EQ(table.header_bytes, 257u);
    EXPECT_EQ(table.record_bytes, 81u);
    EXPECT_EQ(field_text(table, 1, DirectoryField::filename), "TWO     ");
    EXPECT_EQ(field_text(table, 1, DirectoryField::descriptn).substr(0, 12), "Second file ");
}

struct FaultCase {
    const char* what;
    std::string bytes;
    FatalError error;
};

std::string with_byte(std::string bytes, std::size_t offset, char value)
{
    bytes[offset] = value;
    return bytes;
}

std::vector<FaultCase> fault_cases()
{
    std::string good = table_of_names({"ONE", "TWO"});
    // Byte 16 of a descriptor holds the width, and SIZE is the fifth field.
    constexpr std::size_t size_width = 32 + 4 * 32 + 16;
    // The last letter of FILENAME, which is the first field.
    constexpr std::size_t filename_name = 32 + 7;
    // The good file has 257 + 2 * 81 + 1 = 420 bytes. A high byte of 10h turns its header length
    // 0101h into 1001h, or 4097, past the end. The cut file keeps 378 bytes, while the second
    // record ends at 419. A 1 in the count's high byte makes 16777218 records, which a reader of
    // the low bytes alone would take for 2.
    return {
        {"empty file", "", FatalError::header_unreadable},
        {"shorter than a header", good.substr(0, 20), FatalError::header_unreadable},
        {"header length past the file", with_byte(good, 9, 0x10), FatalError::header_unreadable},
        {"version 04h", with_byte(good, 0, 0x04), FatalError::wrong_version},
        {"version 30h", with_byte(good, 0, 0x30), FatalError::wrong_version},
        {"FILENAME renamed", with_byte(good, filename_name, 'X'), FatalError::field_missing},
        {"descriptors end after three fields", with_byte(good, 32 + 3 * 32, 0x0D),
         FatalError::field_missing},
        {"SIZE nine wide", with_byte(good, size_width, 9), FatalError::field_width},
        {"record length 80", with_byte(good, 10, 80), FatalError::field_outside_record},
        {"three records counted", with_byte(good, 4, 3), FatalError::records_missing},
        {"second record cut", good.substr(0, 257 + 81 + 40), FatalError::records_missing},
        {"count in the high byte", with_byte(good, 7, 1), FatalError::records_missing},
    };
}

TEST(TableBinding, ATableThatCannotBeBoundGivesItsErrorAndNoRecords)
{
    TemporaryDirectory directory;
    for (const FaultCase& fault : fault_cases()) {
        SCOPED_TRACE(fault.what);
        write_file("BBS_DIRS.DBF", fault.bytes);
        BoundTable table;
        EXPECT_EQ(load_table("bbs_dirs.dbf", table), fault.error);
        // A failed load has to leave no records to walk, also when the fault lies behind a
        // readable count.
        EXPECT_EQ(table.record_count, 0u);
    }
}

TEST(TableBinding, VersionWithMemoIsAccepted)
{
    TemporaryDirectory directory;
    write_file("BBS_DIRS.DBF", with_byte(table_of_names({"ONE"}), 0, '\x83'));
    BoundTable table;
    EXPECT_EQ(load_table("bbs_dirs.dbf", table), FatalError::none);
    EXPECT_EQ(table.record_count, 1u);
}

TEST(TableBinding, AMissingTableCannotBeRead)
{
    TemporaryDirectory directory;
    BoundTable table;
    EXPECT_EQ(load_table("bbs_dirs.dbf", table), FatalError::header_unreadable);
}

// The bound table read after the file changed under it: a record past the file's new end reads
// as blanks of zero bytes, never as SIGBUS, and the table tells that it changed.
TEST(TableBinding, ATableThatChangesAfterItWasBoundReadsAsChanged)
{
    namespace fs = std::filesystem;
    struct Change {
        const char* what;
        std::function<void()> change;
        bool records_lost;
    };
    // The untouched table has to stay first, as the last check knows it by its place. A copy
    // renamed over the file loses no bytes, since the bound table still reads the earlier file,
    // yet it counts as changed, and so does a new time alone.
    const Change changes[] = {
        {"left as it is", [] {}, false},
        {"cut to nothing", [] { fs::resize_file("BBS_DIRS.DBF", 0); }, true},
        {"cut inside its records", [] { fs::resize_file("BBS_DIRS.DBF", 5000); }, true},
        {"written over", [] { write_file("BBS_DIRS.DBF", table_of_names({"OTHER"})); }, true},
        {"replaced by a copy of itself",
         [] {
             write_file("BBS_DIRS.NEW", read_file("BBS_DIRS.DBF"));
             fs::rename("BBS_DIRS.NEW", "BBS_DIRS.DBF");
         },
         false},
        {"given a new time", [] { fs::last_write_time("BBS_DIRS.DBF", fs::file_time_type{}); },
         false},
    };
    // The name of record 999 starts at byte 257 + 999 * 81 + 1 = 81177, far behind the cut at 5000
    // bytes and the 339 bytes of the table with one record.
    const std::vector<std::string> names(1000, "SAME");
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        TemporaryDirectory directory;
        write_file("BBS_DIRS.DBF", table_of_names(names));
        BoundTable table;
        ASSERT_EQ(load_table("BBS_DIRS.DBF", table), FatalError::none);
        change.change();
        std::string_view last_name = field_text(table, 999, DirectoryField::filename);
        EXPECT_EQ(last_name, change.records_lost ? std::string(8, '\0') : "SAME    ");
        EXPECT_EQ(table.bytes.lost_bytes(), change.records_lost);
        EXPECT_EQ(is_table_unchanged(table, "bbs_dirs.dbf"), &change == &changes[0]);
    }
}

TEST(ValueReading, Numbers)
{
    // Leading blanks and a sign directly before the digits are accepted, and reading stops at the
    // first other character, so "1 2" gives 1. Where no digit follows, as in " - 5", the value is
    // 0.
    const std::pair<const char*, std::int32_t> cases[] = {
        {"  5", 5},
        {"123", 123},
        {" -7", -7},
        {"+12", 12},
        {"    1024", 1024},
        {"12ab", 12},
        {"1 2", 1},
        {"   ", 0},
        {"abc", 0},
        {" - 5", 0},
        {"99999999", 99999999},
        {"-9999999", -9999999},
        {"", 0},
    };
    for (auto [text, value] : cases)
        EXPECT_EQ(read_number(text), value) << '"' << text << '"';
}

TEST(ValueReading, DatesWithTheMonthLengthsAndYearsOneTo9999)
{
    struct DateCase {
        const char* text;
        std::optional<CalendarDate> date;
    };
    // 1900 gets a February 29, which the Gregorian calendar does not give it. Blanks before the
    // year are accepted, so "  930430" lies in the year 93, but blanks before month and day make
    // "1993 1 1" no date. A zero year, month or day and a text of 7 characters are refused too.
    const DateCase cases[] = {
        {"19931231", CalendarDate{1993, 12, 31}},
        {"20050307", CalendarDate{2005, 3, 7}},
        {"19960229", CalendarDate{1996, 2, 29}},
        {"19000229", CalendarDate{1900, 2, 29}},
        {"99991231", CalendarDate{9999, 12, 31}},
        {"00010101", CalendarDate{1, 1, 1}},
        {"  930430", CalendarDate{93, 4, 30}},
        {"19930229", std::nullopt},
        {"19930431", std::nullopt},
        {"19000000", std::nullopt},
        {"19931300", std::nullopt},
        {"19930100", std::nullopt},
        {"00001231", std::nullopt},
        {"        ", std::nullopt},
        {"1993 1 1", std::nullopt},
        {"1993121", std::nullopt},
    };
    for (const DateCase& date_case : cases) {
        SCOPED_TRACE(date_case.text);
        std::optional<CalendarDate> date = read_date(date_case.text);
        // Stops unless both or neither hold a date, so the expected one can be read whenever date
        // is set.
        ASSERT_EQ(date.has_value(), date_case.date.has_value());
        if (date) {
            EXPECT_EQ(date->year, date_case.date->year);
            EXPECT_EQ(date->month, date_case.date->month);
            EXPECT_EQ(date->day, date_case.date->day);
        }
    }
}
} // namespace
