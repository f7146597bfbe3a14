/*
 * Checks which records the reader makes of a Synchronet file list, from plain entries to lists
 * with uploader, download date and count columns. Each case holds the lines of a listing and the
 * records expected from them, and the shared fixture does the comparing. A record's fields are
 * already in table form: a name filled to eight characters, a size right-aligned in eight, a date
 * as YYYYMMDD. An entry without a size column has an empty size, and one without a date has just
 * the century, 19.
 */
#include "frontend/listings/synchronet_filelist_reader.h"

#include "tests/listings/area_listing_fixture.h"

#include <gtest/gtest.h>

namespace {

// The count of 2 agrees with the two entries that follow this header in both cases that use it.
const std::string header = "Main                     Uploads                       Files:    2";
// As long as the header, and defined between it and the cases, because objects at namespace scope
// in one file are initialized in the order of their definitions.
const std::string dashes(header.size(), '-');

// A size over eight digits becomes eight blanks, not an empty field: 1.5G is 1610612736, ten
// digits. Columns after the date are found by comparing the dated lines of one directory, so a
// single line keeps its uploader and count in the description, and a blank line starts the
// comparison afresh. Numbers that merely line up, as in Disk 1 of 2, stay text. A name is cut to
// twelve characters before it is split at the dot: LONGFILENAME.ZIP loses its extension, while
// WOLF3D14.ZIP+ is a full name with a flag right behind it.
const LayoutCase cases[] = {
    {"header, dash line and extended description",
     {header, dashes, "PKZ204G.EXE  + 197.8K   02/01/93 PKZIP 2.04g archiver",
      "                                 with an extended description",
      "                                 of two lines",
      "ARJ241A.EXE      172K   06/12/93 ARJ archiver"},
     {{"PKZ204G ", "EXE", "  202547", "19930201", "PKZIP 2.04g archiver"},
      {"ARJ241A ", "EXE", "  176128", "19930612", "ARJ archiver"}}},
    {"no header",
     {"ARJ241A.EXE      172K   06/12/93 ARJ archiver"},
     {{"ARJ241A ", "EXE", "  176128", "19930612", "ARJ archiver"}}},
    {"a header line without its dash line is an entry",
     {"README.TXT  Read me. Files: 3", "ONE.ZIP  1K   01/02/93 one"},
     {{"README  ", "TXT", "", "19", "Read me. Files: 3"},
      {"ONE     ", "ZIP", "    1024", "19930102", "one"}}},
    {"missing file column",
     {"MISSING.ZIP       12K - 01/02/93 A file that is gone"},
     {{"MISSING ", "ZIP", "   12288", "19930102", "A file that is gone"}}},
    {"sizes in bytes and too large for the field",
     {"BYTES.ZIP      123456   01/02/93 plain bytes",
      "BIG.ISO          1.5G   05/05/94 too large for the field"},
     {{"BYTES   ", "ZIP", "  123456", "19930102", "plain bytes"},
      {"BIG     ", "ISO", "        ", "19940505", "too large for the field"}}},
    {"no size or date column",
     {"NAME.ZIP     + just a description", "PLAIN.TXT      plain"},
     {{"NAME    ", "ZIP", "", "19", "just a description"}, {"PLAIN   ", "TXT", "", "19", "plain"}}},
    {"uploader, download date and count",
     {"DOOM12.ZIP       2.0M   12/10/93 Sysop                     01/15/94    42 Doom 1.2 "
      "shareware",
      "PKZ204G.EXE  +   198K   02/01/93 John Doe                  03/04/93     7 PKZIP again",
      "QUAKE101.ZIP     8.4M - 06/22/96 Sysop                     07/01/96   120 Quake 1.01"},
     {{"DOOM12  ", "ZIP", " 2097152", "19931210", "Doom 1.2 shareware"},
      {"PKZ204G ", "EXE", "  202752", "19930201", "PKZIP again"},
      {"QUAKE101", "ZIP", " 8808038", "19960622", "Quake 1.01"}}},
    {"uploader and count",
     {"DOOM12.ZIP       2.0M   12/10/93 Sysop                        42 Doom 1.2 shareware",
      "PKZ204G.EXE      198K   02/01/93 John Doe                      7 PKZIP 2 again"},
     {{"DOOM12  ", "ZIP", " 2097152", "19931210", "Doom 1.2 shareware"},
      {"PKZ204G ", "EXE", "  202752", "19930201", "PKZIP 2 again"}}},
    {"words of the descriptions that line up are no column",
     {"DISK1.ZIP          1K   01/02/93 Disk 1 of 2",
      "DISK2.ZIP          1K   01/02/93 Disk 2 of 2"},
     {{"DISK1   ", "ZIP", "    1024", "19930102", "Disk 1 of 2"},
      {"DISK2   ", "ZIP", "    1024", "19930102", "Disk 2 of 2"}}},
    {"one dated line tells no columns apart",
     {"ONE.ZIP            1K   02/01/93 Sysop                        42 One"},
     {{"ONE     ", "ZIP", "    1024", "19930201", "Sysop                        42 One"}}},
    {"a blank line ends a directory, whose columns are its own",
     {"DOOM12.ZIP       2.0M   12/10/93 Sysop                        42 Doom 1.2 shareware",
      "PKZ204G.EXE      198K   02/01/93 John Doe                      7 PKZIP 2 again", "", header,
      dashes, "ARJ241A.EXE      172K   06/12/93 ARJ 2.41a, the archiver of the day",
      "LHA213.EXE        71K   07/09/90 LHA 2.13, the archiver from Japan"},
     {{"DOOM12  ", "ZIP", " 2097152", "19931210", "Doom 1.2 shareware"},
      {"PKZ204G ", "EXE", "  202752", "19930201", "PKZIP 2 again"},
      {"ARJ241A ", "EXE", "  176128", "19930612", "ARJ 2.41a, the archiver of the day"},
      {"LHA213  ", "EXE", "   72704", "19900709", "LHA 2.13, the archiver from Japan"}}},
    {"names longer than twelve",
     {"LONGFILENAME.ZIP +    12K   01/02/93 long", "WOLF3D14.ZIP+   12K   01/02/93 wolf"},
     {{"LONGFILE", "   ", "   12288", "19930102", "long"},
      {"WOLF3D14", "ZIP", "   12288", "19930102", "wolf"}}},
    {"indented, tab and text lines",
     {"ONE.ZIP  1K   01/02/93 one", "\tan extended line after a tab", "\xB3 a box line", "   ",
      "TWO.ZIP  2K   01/02/93 two"},
     {{"ONE     ", "ZIP", "    1024", "19930102", "one"},
      {"TWO     ", "ZIP", "    2048", "19930102", "two"}}},
};

} // namespace

TEST(SynchronetFilelistReader, EachVariantGivesTheRecordsOfItsEntries)
{
    // The layout is passed in outright, so these cases do not depend on a layout being recognized
    // from the lines.
    expect_records_of_cases(ListingLayout::synchronet_filelist, cases);
}
