/*
 * Runs FILES.BBS lines through the shared area fixture and compares the records they give: name,
 * extension, size, date and description. The cases cover the freedom this layout allows, with size
 * and date in either order or absent, several date forms, and lines that belong to no entry.
 * Comments, continuations and other text lines stand between entries to show that they add no
 * record and leave the neighbours unchanged.
 */
#include "frontend/listings/files_bbs_reader.h"

#include "tests/listings/area_listing_fixture.h"

#include <gtest/gtest.h>

namespace {

// Expected fields are as wide as their columns: the size is right-aligned in eight, so 2,097,152
// becomes " 2097152", and 123,456,789 with its nine digits leaves eight blanks. In the date forms,
// 25 cannot be a month, so 25-12-92 is read day first, and 93 can be neither month nor day, so
// 93-11-04 begins with the year. 930201 alone is a size, but before the 5 it is the date. An entry
// without a date keeps just the century, 19.
const LayoutCase cases[] = {
    {"size then date",
     {"PKZ204G.EXE   202574  02-01-93  PKZIP 2.04g, the standard archiver"},
     {{"PKZ204G ", "EXE", "  202574", "19930201", "PKZIP 2.04g, the standard archiver"}}},
    {"date then size",
     {"ARJ241A.EXE  06-12-93  176611  ARJ 2.41a"},
     {{"ARJ241A ", "EXE", "  176611", "19930612", "ARJ 2.41a"}}},
    {"size with commas",
     {"DOOM12.ZIP  2,097,152  12-10-93  Doom", "LIST77A.ZIP 81,234 11-02-91 List"},
     {{"DOOM12  ", "ZIP", " 2097152", "19931210", "Doom"},
      {"LIST77A ", "ZIP", "   81234", "19911102", "List"}}},
    {"every date form",
     {"A.ZIP 1 12/31/93 MM/DD/YY", "B.ZIP 1 25-12-92 DD-MM-YY", "C.ZIP 1 93-11-04 YY-MM-DD",
      "D.ZIP 1 910301 YYMMDD", "E.ZIP 930201 5 YYMMDD before the size"},
     {{"A       ", "ZIP", "       1", "19931231", "MM/DD/YY"},
      {"B       ", "ZIP", "       1", "19921225", "DD-MM-YY"},
      {"C       ", "ZIP", "       1", "19931104", "YY-MM-DD"},
      {"D       ", "ZIP", "       1", "19910301", "YYMMDD"},
      {"E       ", "ZIP", "       5", "19930201", "YYMMDD before the size"}}},
    {"size or date alone",
     {"SIZE.ZIP 1234 size alone", "DATE.ZIP 02-01-93 date alone",
      "SIX.ZIP 930201 six digits alone are a size"},
     {{"SIZE    ", "ZIP", "    1234", "19", "size alone"},
      {"DATE    ", "ZIP", "", "19930201", "date alone"},
      {"SIX     ", "ZIP", "  930201", "19", "six digits alone are a size"}}},
    {"name and description",
     {"README.TXT    Read this first", "V10.ZIP v1.0 is no size", "ALONE.ZIP"},
     {{"README  ", "TXT", "", "19", "Read this first"},
      {"V10     ", "ZIP", "", "19", "v1.0 is no size"},
      {"ALONE   ", "ZIP", "", "19", ""}}},
    {"tabs part the words",
     {"TABS.ZIP\t1234\t01-02-93\ttab separated"},
     {{"TABS    ", "ZIP", "    1234", "19930102", "tab separated"}}},
    {"comments",
     {"- Utilities: checked for viruses", "----------------", "ONE.ZIP 1 01-02-93 one"},
     {{"ONE     ", "ZIP", "       1", "19930102", "one"}}},
    {"continuations of every kind",
     {"ONE.ZIP 1 01-02-93 one", "                   a blank first", "\ta tab first",
      "| a bar first", "      | a bar after blanks", "+ a plus first", "TWO.ZIP 2 01-02-93 two"},
     {{"ONE     ", "ZIP", "       1", "19930102", "one"},
      {"TWO     ", "ZIP", "       2", "19930102", "two"}}},
    {"hidden file",
     {"@SYSOP.ZIP  4,096  93-11-04  hidden"},
     {{"SYSOP   ", "ZIP", "    4096", "19931104", "hidden"}}},
    {"text lines",
     {"", "\xB3 a box-drawing line", "\f", "\x01 a control byte", "ONE.ZIP 1 01-02-93 one"},
     {{"ONE     ", "ZIP", "       1", "19930102", "one"}}},
    {"names cut as the name column cuts them",
     {"SPACEQUEST_IV.ZIP 100 01-02-93 longer than 8.3", "program.tar.gz 100 01-02-93 two dots",
      ".PROFILE 100 01-02-93 dot first"},
     {{"SPACEQUE", "   ", "     100", "19930102", "longer than 8.3"},
      {"program ", "tar", "     100", "19930102", "two dots"},
      {"        ", "PRO", "     100", "19930102", "dot first"}}},
    {"size the column cannot hold, long description",
     {"BIG.ISO 123,456,789 01-02-94 " + std::string(40, 'd') + "cut off"},
     {{"BIG     ", "ISO", "        ", "19940102", std::string(40, 'd')}}},
};

} // namespace

TEST(FilesBbsReader, EachVariantGivesTheRecordsOfItsEntries)
{
    // The fixture gets the layout by name, so these cases do not depend on layout detection.
    expect_records_of_cases(ListingLayout::files_bbs, cases);
}
