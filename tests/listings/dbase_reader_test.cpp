// The table read back by a dBASE reader that this project did not write.
#include "frontend/listings/listing_conversion.h"
#include "frontend/listings/table_writer.h"
#include "tests/listings/listing_fixture.h"
#include "tests/support/command_output.h"
#include "tests/support/temporary_directory.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

// What the reader prints for the table, one line a header item or field value.
Lines read_with_dbase_reader(const std::string& table_name)
{
    // The command goes through the shell as one string, so the table name must hold no blanks or
    // shell characters. With stderr joined in, an error the reader reports shows up among the
    // compared lines.
    return command_output_lines(std::string(DBF_READER_PYTHON) + " " + DBF_READER_SCRIPT + " " +
                                table_name + " 2>&1");
}

// Converts the listings in the order given, as the front end does, into a finished table.
void convert_listings(const Lines& names, const HeaderLayout& layout)
{
    TableWriter writer = create_table();
    // The sink holds the writer by reference and must not outlive it.
    RecordSink append = [&writer](const DirectoryRecord& record) { append_record(writer, record); };
    for (std::size_t entry = 0; entry < names.size(); ++entry) {
        // Entry numbers count from 1 and end up in DNO: the record of dir2 is expected with 2.
        int entry_number = static_cast<int>(entry) + 1;
        convert_listing({names[entry], entry_number}, NamingMode::names, layout, append, {});
        // Each listing's records are made durable before the next listing begins; the table is
        // finished once, after the last one.
        make_table_durable(writer);
    }
    finish_table(writer);
}

} // namespace

TEST(DbaseReader, ReadsTheConvertedTableFieldByField)
{
    TemporaryDirectory directory;
    Lines first = channel1_header("Utilities and Tools");
    first.push_back(entry_line("PKZ204G.EXE", "202574", "02-01-93", "PKWARE compression"));
    // This line starts with blanks and gives no record, hence three records from four lines below
    // the headers.
    first.push_back("                                 second description line");
    // The date is no date, so FILEDATE holds 19000000, which the reader hands back as a string.
    // Bytes 82 and E9 are é and Θ in code page 437, expected here as UTF-8.
    first.push_back(entry_line("README", "812", "Feb 1 93", "Read me first \x82t\xE9"));
    Lines second = channel1_header("Games");
    // Five characters more than DESCRIPTN holds; 40 come back.
    second.push_back(entry_line("DOOM.ZIP", "2390000", "12-31-93", std::string(45, 'd')));
    write_file("dir1", listing_text(first));
    write_file("dir2", listing_text(second));
    convert_listings({"dir1", "dir2"}, channel1_layout);

    Lines expected = {
        "version FoxBASE+/Dbase III plus, no memory", // dbfread's name for version byte 3
        "records 3",
        "field FILENAME C 8 0",
        "field EXT C 3 0",
        "field DNO N 3 0",
        "field DIRECTORY C 10 0",
        "field SIZE N 8 0",
        "field FILEDATE D 8 0",
        "field DESCRIPTN C 40 0",
        "0 FILENAME str PKZ204G",
        "0 EXT str EXE",
        "0 DNO int 1",
        "0 DIRECTORY str Utilities",
        "0 SIZE int 202574",
        "0 FILEDATE date 1993-02-01",
        "0 DESCRIPTN str PKWARE compression",
        "1 FILENAME str README",
        "1 EXT str ",
        "1 DNO int 1",
        "1 DIRECTORY str Utilities",
        "1 SIZE int 812",
        "1 FILEDATE str 19000000",
        "1 DESCRIPTN str Read me first \xC3\xA9t\xCE\x98",
        "2 FILENAME str DOOM",
        "2 EXT str ZIP",
        "2 DNO int 2",
        "2 DIRECTORY str Games",
        "2 SIZE int 2390000",
        "2 FILEDATE date 1993-12-31",
        "2 DESCRIPTN str " + std::string(40, 'd'),
    };
    EXPECT_EQ(read_with_dbase_reader("BBS_DIRS.DBF"), expected);
}
