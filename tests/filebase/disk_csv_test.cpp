/*
 * Checks the CSV of a disk check on names that need quoting or are not UTF-8, first as rows and
 * then as a file that must hold the same rows or not appear at all.
 */
#include "filebase/disk_csv.h"

#include "filebase/disk_check.h"
#include "tests/filebase/file_base_fixture.h"
#include "tests/support/temporary_directory.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {
// Orphans whose names need quoting, or are no UTF-8, in an area with a full name that does.
DiskCheck check_of_awkward_names(AreaMap& map)
{
    make_directory("up");
    write_file("up/a,b.zip", "1");
    write_file("up/say \"hi\".zip", "22");
    write_file("up/caf\xe9.zip", "333");
    map = area_map_of("1\tup\t\tUploads, \"new\"\n");
    // No records are passed, so every planted file is an orphan. The map goes back to the caller
    // because the rows need it to name the areas.
    return check_files_on_disk(map, {});
}

std::string rows_of(const DiskCheck& check, const AreaMap& map)
{
    std::string rows;
    write_disk_csv_rows(check, map, [&](std::string_view row) { rows += row; });
    return rows;
}

TEST(DiskCsv, FieldsAreQuotedWhenTheyHoldACommaOrAQuoteAndNamesAreUtf8)
{
    TemporaryDirectory directory;
    AreaMap map;
    DiskCheck check = check_of_awkward_names(map);
    // Inside quotes each quote is doubled. The byte \xe9 is not UTF-8 here and comes out as
    // U+FFFD, the three bytes \xef\xbf\xbd; those fields hold no comma or quote and stay bare.
    EXPECT_EQ(rows_of(check, map),
              std::string(disk_csv_header) +
                  "orphan,1,\"Uploads, \"\"new\"\"\",\"a,b.zip\",,1,\"./up/a,b.zip\",\r\n"
                  "orphan,1,\"Uploads, \"\"new\"\"\",caf\xef\xbf\xbd.zip,,3,./up/"
                  "caf\xef\xbf\xbd.zip,\r\n"
                  "orphan,1,\"Uploads, \"\"new\"\"\",\"say \"\"hi\"\".zip\",,2,\"./up/say "
                  "\"\"hi\"\".zip\",\r\n");
}

TEST(DiskCsv, TheFileAppearsWholeOrNotAtAll)
{
    TemporaryDirectory directory;
    AreaMap map;
    DiskCheck check = check_of_awkward_names(map);
    int error_number = 0;
    EXPECT_TRUE(write_disk_csv_file("disk.csv", check, map, error_number));
    EXPECT_EQ(read_file("disk.csv"), rows_of(check, map));
    // The directory does not exist: the write must fail with ENOENT and must not create it.
    EXPECT_FALSE(write_disk_csv_file("nowhere/disk.csv", check, map, error_number));
    EXPECT_EQ(error_number, ENOENT);
    EXPECT_FALSE(file_exists("nowhere"));
}
} // namespace
