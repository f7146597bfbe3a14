/*
 * Checks the directory table byte by byte, as it stands on disk after records are appended and the
 * table is finished or made durable. A table is a header of 257 bytes, records of 81 bytes each
 * and, once finished, one end marker; the sizes expected below are built from these numbers. The
 * tests work in a temporary directory, since the table has a fixed name. Later tests cover what
 * happens to an older table, to a table that loses its name while open, and to one that no longer
 * fits on the disk.
 */
#include "frontend/listings/table_writer.h"

#include "common/table_layout.h"
#include "frontend/run_error.h"
#include "tests/support/temporary_directory.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const std::string table_name = "BBS_DIRS.DBF";

// The fields have exactly their widths in the table, so tests that need cut, filled or short
// fields spell out records of their own.
DirectoryRecord sample_record(std::int16_t directory_number = 1)
{
    return {"PKZ204G ",
            "EXE",
            directory_number,
            "Utilities ",
            "  202574",
            "19930201",
            "PKWARE compression utility              "};
}

std::uint32_t header_count(const std::string& table)
{
    // The count is stored low byte first in bytes 4 to 7, so 500 is 244, 1, 0, 0. The casts to
    // uint8_t keep a byte above 127 from being extended as a negative char, and the last byte is
    // widened before its shift so that it cannot reach the sign bit of an int. The table must have
    // at least eight bytes.
    return static_cast<std::uint8_t>(table[4]) | static_cast<std::uint8_t>(table[5]) << 8 |
           static_cast<std::uint8_t>(table[6]) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(table[7])) << 24;
}

std::string record_at(const std::string& table, int record_number)
{
    // Records count from 0, so record 2 starts at 257 + 162 = 419. A record cut off by the end of
    // the file comes back shorter than 81 bytes.
    return table.substr(257 + 81 * static_cast<std::size_t>(record_number), 81);
}

// Writes a table of record_count sample records and finishes it.
void write_table(int record_count)
{
    TableWriter writer = create_table();
    for (int record = 0; record < record_count; ++record)
        append_record(writer, sample_record());
    finish_table(writer);
}

// The 32-byte field descriptor of a character, numeric or date field.
std::string field_descriptor(std::string name, char type, int position, int length)
{
    std::string descriptor = name;
    // The name is filled with zeros to 11 bytes; with type, position, three zeros, length and 15
    // zeros that makes 32.
    descriptor.resize(11, '\0');
    descriptor.push_back(type);
    descriptor.push_back(static_cast<char>(position));
    descriptor.append(3, '\0');
    descriptor.push_back(static_cast<char>(length));
    descriptor.append(15, '\0');
    return descriptor;
}

std::string expected_header()
{
    // The four zeros are the record count of an empty table. The bytes 1, 1 are the header's
    // length, 1 + 256 = 257, and 81, 0 is the record's length, both low byte first.
    std::string header = {3, 93, 11, 4, 0, 0, 0, 0, 1, 1, 81, 0};
    header.append(20, '\0');
    // Each position is the one before plus its length, starting at 1 because byte 0 of a record is
    // a blank ahead of the fields. The last field ends at 41 + 40 = 81, the record's length. Seven
    // descriptors after the first 32 bytes, plus the closing byte, give 257.
    header += field_descriptor("FILENAME", 'C', 1, 8) + field_descriptor("EXT", 'C', 9, 3) +
              field_descriptor("DNO", 'N', 12, 3) + field_descriptor("DIRECTORY", 'C', 15, 10) +
              field_descriptor("SIZE", 'N', 25, 8) + field_descriptor("FILEDATE", 'D', 33, 8) +
              field_descriptor("DESCRIPTN", 'C', 41, 40);
    header.push_back('\x0D');
    return header;
}

} // namespace

TEST(TableWriter, EmptyTableIsTheHeaderAndTheEndMarker)
{
    TemporaryDirectory directory;
    write_table(0);
    EXPECT_EQ(read_file(table_name), expected_header() + "\x1A");
}

TEST(TableWriter, ThreeRecordsFollowTheHeaderAndAreCounted)
{
    TemporaryDirectory directory;
    write_table(3);
    std::string table = read_file(table_name);
    // 257 + 3 * 81 + 1 for the end marker. The assertion stops the test before records are cut out
    // of a table that is too short.
    ASSERT_EQ(table.size(), 501u);
    // The length is given because the literal would otherwise end at its first zero byte.
    EXPECT_EQ(table.substr(4, 4), std::string("\x03\0\0\0", 4));
    std::string expected_record = " PKZ204G EXE  1Utilities   20257419930201"
                                  "PKWARE compression utility              ";
    for (int record = 0; record < 3; ++record)
        EXPECT_EQ(record_at(table, record), expected_record) << "record " << record;
    EXPECT_EQ(table.back(), '\x1A');
}

TEST(TableWriter, DirectoryNumberIsRightAlignedInThreeCharacters)
{
    struct Case {
        std::int16_t number;
        std::string field;
    };
    // A number wider than the field keeps its last three characters, so 1234 becomes 234 and
    // -32768 loses its sign as well.
    const Case cases[] = {{0, "  0"},  {7, "  7"},   {42, " 42"},   {999, "999"},
                          {-7, " -7"}, {-42, "-42"}, {1234, "234"}, {-32768, "768"}};
    TemporaryDirectory directory;
    TableWriter writer = create_table();
    for (const Case& test : cases)
        append_record(writer, sample_record(test.number));
    finish_table(writer);
    std::string table = read_file(table_name);
    for (std::size_t index = 0; index < std::size(cases); ++index)
        EXPECT_EQ(record_at(table, static_cast<int>(index)).substr(12, 3), cases[index].field)
            << "number " << cases[index].number;
}

TEST(TableWriter, FieldsAreCutAndFilledToTheirWidths)
{
    TemporaryDirectory directory;
    TableWriter writer = create_table();
    // Text that is too long loses its tail: the name keeps LONGFILE, the extension TEX and the
    // directory its first ten characters. The second record shows the opposite, with blanks filled
    // in after short or empty text.
    append_record(writer, {"LONGFILENAME", "TEXT", 3, "A very long directory name", "12345678",
                           "19931231", std::string(45, 'd')});
    append_record(writer, {"A", "", 3, "", "       1", "19000000", ""});
    finish_table(writer);
    std::string table = read_file(table_name);
    EXPECT_EQ(record_at(table, 0),
              " LONGFILETEX  3A very lon1234567819931231" + std::string(40, 'd'));
    EXPECT_EQ(record_at(table, 1),
              " A            3                 119000000" + std::string(40, ' '));
}

TEST(TableWriter, ShortSizeAndDateGiveAMalformedRecordFilledTo81Bytes)
{
    TemporaryDirectory directory;
    TableWriter writer = create_table();
    EXPECT_FALSE(append_record(writer, sample_record()));
    // Size and date are not filled to their own widths. The empty size lets the date move up to
    // position 25, and the 54 blanks missing from the record come at its end, so the records after
    // it keep their places. The result true reports such a malformed record; it is appended and
    // counted all the same.
    EXPECT_TRUE(append_record(
        writer, {"        ", "   ", 1, "Utilities ", "", "19", std::string(40, ' ')}));
    EXPECT_FALSE(append_record(writer, sample_record()));
    finish_table(writer);
    EXPECT_EQ(writer.record_count, 3);
    std::string table = read_file(table_name);
    ASSERT_EQ(table.size(), 258u + 3 * 81);
    EXPECT_EQ(header_count(table), 3u);
    EXPECT_EQ(record_at(table, 1), "              1Utilities 19" + std::string(54, ' '));
    EXPECT_EQ(record_at(table, 2), record_at(table, 0));
}

// Records built as images elsewhere and appended in runs of any length give the table that
// appending them one by one gives, across the blocks in which records are written out.
TEST(TableWriter, RecordImagesAppendAsTheRecordsThemselves)
{
    // Its size has four characters and its date two, so the images also cover fields that have
    // moved up.
    const DirectoryRecord malformed{"SHORT   ", "ZIP", 7, "Games     ", "  12", "19", ""};
    std::vector<DirectoryRecord> records;
    for (int record = 0; record < 2500; ++record)
        records.push_back(record % 7 == 3 ? malformed
                                          : sample_record(static_cast<std::int16_t>(record)));
    // The inner block ends the first temporary directory before the second begins, so the table
    // has to be read into one_by_one inside it.
    std::string one_by_one;
    {
        TemporaryDirectory directory;
        TableWriter writer = create_table();
        for (const DirectoryRecord& record : records)
            append_record(writer, record);
        finish_table(writer);
        one_by_one = read_file(table_name);
    }
    TemporaryDirectory directory;
    std::vector<std::uint8_t> images(records.size() * 81);
    for (std::size_t record = 0; record < records.size(); ++record)
        put_record_image(images.data() + record * 81, records[record]);
    TableWriter writer = create_table();
    append_record(writer, records[0]);
    std::size_t appended = 1;
    // With the record appended singly above, the runs add up to 1 + 1 + 808 + 1 + 1200 + 489 =
    // 2500. That mixes both ways of appending in one table, and the count must be right after each
    // run.
    for (std::size_t run : {1, 808, 1, 1200, 489}) {
        append_record_images(writer, images.data() + appended * 81, run);
        appended += run;
        EXPECT_EQ(writer.record_count, static_cast<std::int32_t>(appended));
    }
    finish_table(writer);
    EXPECT_EQ(read_file(table_name), one_by_one);
}

TEST(TableWriter, TheDirectoryFieldsStandAtTheirPlacesInAMalformedRecordToo)
{
    // Left uninitialized, so the comparison of all 81 bytes also shows that put_record_image fills
    // the whole image.
    std::array<std::uint8_t, 81> image;
    put_record_image(image.data(), {"SHORT   ", "ZIP", 7, "Games     ", "  12", "19", ""});
    // Number and directory stand before the size, at 12 and 15, so a short size or date cannot
    // shift them. They can be replaced in a finished image without touching what follows, here 12
    // and 19 moved up against each other.
    put_directory_fields(image.data(), -42, "Utilities and Tools");
    EXPECT_EQ(std::string(image.begin(), image.end()),
              " SHORT   ZIP-42Utilities   1219" + std::string(50, ' '));
}

TEST(TableWriter, ASecondRunLeavesOnlyItsOwnRecords)
{
    TemporaryDirectory directory;
    write_table(3);
    write_table(1);
    std::string table = read_file(table_name);
    // One record only: the second run starts a new table instead of appending to the three records
    // of the first.
    EXPECT_EQ(table.size(), 258u + 81);
    EXPECT_EQ(header_count(table), 1u);
}

TEST(TableWriter, MakingTheTableDurableCountsTheRecordsSoFarInTheHeader)
{
    TemporaryDirectory directory;
    TableWriter writer = create_table();
    append_record(writer, sample_record());
    append_record(writer, sample_record());
    make_table_durable(writer);
    std::string table = read_file(table_name);
    // There is no end marker yet, as the table is not finished, but the header already counts both
    // records. A reader that finds the file at this point gets a consistent table.
    EXPECT_EQ(table.size(), 257u + 2 * 81);
    EXPECT_EQ(header_count(table), 2u);
    EXPECT_EQ(writer.records_on_disk, 2);
}

// The run-time error that the step raises; a RunError of number 0 when it raises none.
template <typename Step> RunError error_of(Step step)
{
    try {
        step();
    } catch (const RunError& error) {
        return error;
    }
    // Lets a test compare the number in either case, so a step that raises nothing fails the
    // comparison.
    return RunError{0};
}

TEST(TableWriter, ATableThatCannotBeCreatedIsAFileAccessErrorNamingTheTable)
{
    TemporaryDirectory directory;
    // A directory under the table's name blocks its creation. The expected EEXIST shows that the
    // table is created only where nothing has that name.
    mkdir(table_name.c_str(), 0755);
    RunError error = error_of([] { create_table(); });
    EXPECT_EQ(error.number, error_number::file_access_error);
    EXPECT_EQ(error.file_name, table_name);
    EXPECT_EQ(error.system_error, EEXIST);
}

// An old table whose header counts the records and whose file holds the record images.
std::string old_table(std::uint32_t counted, int images, const char* end = "\x1A")
{
    // The count and the number of images are independent, so a header can be made to disagree with
    // what follows it.
    std::array<std::uint8_t, 257> header = table_header(counted);
    return std::string(header.begin(), header.end()) +
           std::string(81 * static_cast<std::size_t>(images), 'r') + end;
}

TEST(TableWriter, AnOldTableIsKeptAsTheBackupOnlyWhenItsHeaderCountsARecord)
{
    struct BackupCase {
        const char* what;
        std::string old_table;
        bool kept;
    };
    // The count in the header alone decides, not the size of the file: one counted record without
    // its image is kept, 66 images with a count of 0 are not. Four bytes of junk end before the
    // count begins, so they count as no record.
    const BackupCase cases[] = {
        {"one record", old_table(1, 1), true},
        {"one record, no end mark", old_table(1, 1, ""), true},
        {"one record counted, its image cut off", old_table(1, 0, ""), true},
        {"none counted, 66 record images", old_table(0, 66), false},
        {"no record", old_table(0, 0), false},
        {"no record, no end mark", old_table(0, 0, ""), false},
        {"too short to count", "junk", false},
    };
    for (const BackupCase& backup : cases) {
        SCOPED_TRACE(backup.what);
        TemporaryDirectory directory;
        // Both older files have lower-case names, which create_table must find as well; the backup
        // keeps that spelling, while the new table gets the upper-case name.
        write_file("bbs_dirs.bak", "older backup");
        write_file("bbs_dirs.dbf", backup.old_table);
        TableWriter writer = create_table();
        std::string backup_after = backup.kept ? backup.old_table : "older backup";
        EXPECT_TRUE(read_file("bbs_dirs.bak") == backup_after)
            << (backup.kept ? "the old table is the backup" : "the older backup stays");
        EXPECT_FALSE(file_exists("bbs_dirs.dbf"));
        EXPECT_FALSE(file_exists("BBS_DIRS.BAK")) << "one backup, under its old name";
        // Just the header, since the writer is still open and has no records.
        EXPECT_EQ(read_file(table_name).size(), 257u);
    }
}

TEST(TableWriter, ATableThatLostItsNameIsNotMadeDurableForADelete)
{
    struct NameCase {
        const char* what;
        bool another_file_takes_the_name;
        int system_error;
    };
    // The open file lives on as elsewhere.dbf, so writing to it would still succeed, and the loss
    // shows only when the name is looked up. With the name gone the error is ENOENT; with a
    // different file under it, ESTALE.
    for (NameCase lost : {NameCase{"renamed", false, ENOENT}, NameCase{"replaced", true, ESTALE}}) {
        SCOPED_TRACE(lost.what);
        TemporaryDirectory directory;
        TableWriter writer = create_table();
        append_record(writer, sample_record());
        // The table still has its name here, so this call must succeed; an error would escape and
        // fail the test.
        make_table_durable(writer);
        std::rename(table_name.c_str(), "elsewhere.dbf");
        if (lost.another_file_takes_the_name)
            write_file(table_name, "another run's table");
        RunError error = error_of([&] { make_table_durable(writer); });
        EXPECT_EQ(error.number, error_number::file_access_error);
        EXPECT_EQ(error.file_name, table_name);
        EXPECT_EQ(error.system_error, lost.system_error);
    }
}

namespace {

enum class LastStep { make_durable, finish };

// The limit is in bytes for the whole file, and whole_records is what must remain both on disk and
// in the header's count.
struct DiskFullCase {
    const char* what;
    std::uint64_t file_size_limit;
    int records_appended;
    LastStep last_step;
    int whole_records;
};

// Writes the table in a child whose files may not grow past the limit; its exit code is the
// run-time error number, or 0.
int write_table_on_a_small_disk(const DiskFullCase& test)
{
    // The limit applies to a whole process and, once lowered, cannot be raised again without
    // privileges, so it is set in a child and the test process keeps its own.
    pid_t child = fork();
    if (child == 0) {
        rlimit limit{test.file_size_limit, test.file_size_limit};
        setrlimit(RLIMIT_FSIZE, &limit);
        // Must come before the first write: a write beyond the limit raises SIGXFSZ, which by
        // default kills the process, and the child would then end without an error number.
        report_oversized_writes_as_errors();
        try {
            TableWriter writer = create_table();
            for (int record = 0; record < test.records_appended; ++record)
                append_record(writer, sample_record());
            if (test.last_step == LastStep::make_durable)
                make_table_durable(writer);
            else
                finish_table(writer);
        } catch (const RunError& error) {
            _exit(error.number);
        }
        // _exit leaves without running the destructors and exit handlers copied from the test
        // process, so the child does not clean up the temporary directory that the parent still
        // reads.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal gives -1, which matches no error number.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST(TableWriter, AFullDiskKeepsOnlyWholeRecordsCountedInTheHeader)
{
    // The first limit is 702 bytes, room for five records and 40 bytes of a sixth; those 40 must
    // go, leaving 662. The second is 500 bytes, so three records fit and only the marker, byte
    // 501, fails. The third stops 2000 records, 162000 bytes, after 500 whole ones, and the last
    // is one byte short of a single record.
    const DiskFullCase cases[] = {
        {"a record cut in the middle", 257 + 81 * 5 + 40, 10, LastStep::make_durable, 5},
        {"no room for the end marker", 257 + 81 * 3, 3, LastStep::finish, 3},
        {"full while a block of records is written out", 257 + 81 * 500 + 10, 2000,
         LastStep::make_durable, 500},
        {"no room for the first record", 257 + 80, 1, LastStep::finish, 0},
    };
    for (const DiskFullCase& test : cases) {
        SCOPED_TRACE(test.what);
        TemporaryDirectory directory;
        EXPECT_EQ(write_table_on_a_small_disk(test), error_number::disk_full);
        std::string table = read_file(table_name);
        // No end marker is counted here: after the error the file stops right behind its last
        // whole record.
        EXPECT_EQ(table.size(), 257u + 81 * static_cast<std::size_t>(test.whole_records));
        // Guards header_count, which reads bytes 4 to 7.
        ASSERT_GE(table.size(), 8u);
        EXPECT_EQ(header_count(table), static_cast<std::uint32_t>(test.whole_records));
    }
}
