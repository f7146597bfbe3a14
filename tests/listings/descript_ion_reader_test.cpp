/*
 * Runs lines of the descript_ion layout through the shared area fixture and compares the records
 * they give.
 */
#include "frontend/listings/descript_ion_reader.h"

#include "tests/listings/area_listing_fixture.h"

#include <gtest/gtest.h>

namespace {

// Each case has its name, the lines and the expected records. This layout has no size or date, so
// the size is empty and the date just its century, 19. A name is cut to eight characters, and a
// line without one gives no record.
const LayoutCase cases[] = {
    {"name and description",
     {"readme.txt Read this first", "pkz204g.exe    PKZIP 2.04g", "nodesc.txt"},
     {{"readme  ", "txt", "", "19", "Read this first"},
      {"pkz204g ", "exe", "", "19", "PKZIP 2.04g"},
      {"nodesc  ", "txt", "", "19", ""}}},
    {"quoted long name",
     {"\"long file name.txt\" A name with blanks", "\"unclosed name.txt"},
     {{"long fil", "   ", "", "19", "A name with blanks"}, {"unclosed", "   ", "", "19", ""}}},
    {"Ctrl-D ends the description",
     {"prog.exe The program\x04\xC2 program data", "\x04 nothing before it", "\"quoted.txt\"\x04"},
     {{"prog    ", "exe", "", "19", "The program"}, {"quoted  ", "txt", "", "19", ""}}},
    {"lines without a name",
     {"", "   ", "\"\" empty quotes", "one.txt one"},
     {{"one     ", "txt", "", "19", "one"}}},
};

} // namespace

TEST(DescriptIonReader, EachVariantGivesTheRecordsOfItsEntries)
{
    expect_records_of_cases(ListingLayout::descript_ion, cases);
}
