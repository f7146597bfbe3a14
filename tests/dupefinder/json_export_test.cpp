/*
 * Checks the JSON export in two ways: byte for byte against the expected text, which fixes the
 * line layout and the order of keys, and by parsing it with a JSON library, which shows what a
 * reader gets from unusual bytes. Each test binds a small table, names its groups by record number
 * and collects the export in a sink without a writer.
 */
#include "dupefinder/json_export.h"

#include "tests/dupefinder/dupe_groups_fixture.h"
#include "tests/support/temporary_directory.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {
// Runs one export with the default thread count and returns its text, after checking that the sink
// finished without a failure.
std::string json_of(const BoundTable& table, const DupeGroups& groups, KeepRule keep_rule,
                    MatchMode match_mode)
{
    ExportSink sink;
    write_json_export(sink, {table, groups, keep_rule}, match_mode);
    EXPECT_TRUE(finish_sink(sink));
    return sink.pending;
}

TEST(JsonExport, RecordsMatchGroupsTotalsAndAreasWithOneGroupALine)
{
    TemporaryDirectory directory;
    BoundTable table = bound_table_of(two_groups_in_two_areas());
    // The missing date of record 1 and the missing size of record 2 become null, not zero or an
    // empty text. Records 1 and 3 are not kept, so 512 + 300 = 812 bytes are reclaimable, all of
    // them in area 12. The comma between groups stands before the line break, and none follows the
    // last group.
    EXPECT_EQ(json_of(table, groups_of({{0, 1}, {2, 3}}), KeepRule::newest, MatchMode::full_name),
              "{\"records\":4,\"match\":\"full\",\"groups\":[\n"
              "{\"members\":["
              "{\"group\":1,\"name\":\"ALPHA\",\"ext\":\"ZIP\",\"area_number\":1,"
              "\"area_name\":\"UPLOADS\",\"size\":1024,\"date\":\"1993-12-31\","
              "\"description\":\"A file\",\"keep\":true},"
              "{\"group\":1,\"name\":\"ALPHA\",\"ext\":\"ARJ\",\"area_number\":12,"
              "\"area_name\":\"GAMES\",\"size\":512,\"date\":null,"
              "\"description\":\"Same, \\\"better\\\"\",\"keep\":false}]},\n"
              "{\"members\":["
              "{\"group\":2,\"name\":\"BETA\",\"ext\":\"ZIP\",\"area_number\":1,"
              "\"area_name\":\"UPLOADS\",\"size\":null,\"date\":\"1994-01-05\","
              "\"description\":\"Beta\",\"keep\":true},"
              "{\"group\":2,\"name\":\"BETA\",\"ext\":\"ZIP\",\"area_number\":12,"
              "\"area_name\":\"GAMES\",\"size\":300,\"date\":\"1994-01-04\","
              "\"description\":\"Beta too\",\"keep\":false}]}\n"
              "],\"totals\":{\"groups\":2,\"copies\":4,\"reclaimable_bytes\":812},"
              "\"areas\":["
              "{\"area_number\":1,\"area_name\":\"UPLOADS\",\"copies\":2,\"reclaimable_bytes\":0},"
              "{\"area_number\":12,\"area_name\":\"GAMES\",\"copies\":2,\"reclaimable_bytes\":812}"
              "]}\n");
}

TEST(JsonExport, WithoutGroupsHoldsEmptyListsAndZeroTotals)
{
    TemporaryDirectory directory;
    BoundTable table = bound_table_of(two_groups_in_two_areas());
    // The record count is that of the whole table, so it stays 4 although no group is exported.
    // The line break after the opening bracket of the groups is written even when the list is
    // empty.
    EXPECT_EQ(json_of(table, DupeGroups{}, KeepRule::newest, MatchMode::short_name),
              "{\"records\":4,\"match\":\"short\",\"groups\":[\n"
              "],\"totals\":{\"groups\":0,\"copies\":0,\"reclaimable_bytes\":0},"
              "\"areas\":[]}\n");
}

TEST(JsonExport, TextsReadBackAsTheirGlyphsWhateverBytesTheyHold)
{
    TemporaryDirectory directory;
    // The literal is split after \x80 because A is a hexadecimal digit too and would otherwise be
    // read as part of the escape.
    BoundTable table = bound_table_of({{.filename = "\x80"
                                                    "A\\B",
                                        .dno = "-12",
                                        .directory = "\x1b[2J\x7f",
                                        .description = "tab\there \"quoted\" \\ caf\x82"}});
    // Parsing is a check in itself, since the library throws on malformed JSON, on raw control
    // characters within strings and on invalid UTF-8.
    nlohmann::json document = nlohmann::json::parse(
        json_of(table, groups_of({{0}}), KeepRule::first_area, MatchMode::full_name));
    const nlohmann::json& member = document["groups"][0]["members"][0];
    EXPECT_EQ(member["name"], "\u00c7A\\B");
    EXPECT_EQ(member["area_number"], -12);
    // Control bytes turn into the glyphs of the PC character set: 0x1B becomes a left arrow and
    // 0x7F a house. No escape sequence therefore survives in the text.
    EXPECT_EQ(member["area_name"], "\u2190[2J\u2302");
    EXPECT_EQ(member["description"], "tab\u25cbhere \"quoted\" \\ caf\u00e9");
    // The area list takes its names through the tally and not straight from a member, so the
    // conversion is checked there as well.
    EXPECT_EQ(document["areas"][0]["area_name"], "\u2190[2J\u2302");
}
} // namespace
