// The exports made in pieces on worker threads against the same made on the calling thread
// alone, over groups that fill many pieces and areas that every piece shares.
#include "dupefinder/csv_export.h"
#include "dupefinder/json_export.h"
#include "dupefinder/text_export.h"
#include "tests/dupefinder/dupe_groups_fixture.h"
#include "tests/support/temporary_directory.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>

namespace {
// Pairs of records in seven areas, their sizes and dates telling the members apart.
std::vector<TestRecord> pairs_in_seven_areas(int pair_count)
{
    std::vector<TestRecord> records;
    for (int record = 0; record < 2 * pair_count; ++record) {
        char size[16], date[16];
        // The sizes are all different: 10007 is prime and larger than the 10000 records that the
        // test makes, so no two record numbers leave the same remainder.
        std::snprintf(size, sizeof size, "%8d", record * 37 % 10007);
        // Years run from 1980 to 1999, months from 01 to 09 and days from 10 to 19, so every date
        // is real. Record 23, for example, gets 19830613.
        std::snprintf(date, sizeof date, "19%02d0%d1%d", 80 + record % 20, 1 + record % 9,
                      record % 10);
        // Halving the record number gives both records of a pair one name, and the remainder by 7
        // puts them in different areas. Records 6 and 7 are both P3, in areas 6 and 0.
        records.push_back({.filename = "P" + std::to_string(record / 2),
                           .dno = "  " + std::to_string(record % 7),
                           .directory = "AREA " + std::to_string(record % 7),
                           .size = size,
                           .filedate = date});
    }
    return records;
}

DupeGroups groups_of_pairs(int pair_count)
{
    std::vector<std::vector<std::uint32_t>> members;
    for (std::uint32_t pair = 0; pair < static_cast<std::uint32_t>(pair_count); ++pair)
        members.push_back({2 * pair, 2 * pair + 1});
    // Pair 3 becomes the group {6, 7}, matching the names that pairs_in_seven_areas gives to those
    // records.
    return groups_of(members);
}

using WriteExport = std::function<void(ExportSink&, const ExportedGroups&)>;

std::string export_on(int thread_count, const BoundTable& table, const DupeGroups& groups,
                      const WriteExport& write_export)
{
    // A sink without a writer keeps everything in its pending text, so the whole export can be
    // compared as one string.
    ExportSink sink;
    write_export(sink, {table, groups, KeepRule::newest, thread_count});
    EXPECT_TRUE(finish_sink(sink));
    return sink.pending;
}

TEST(ExportPieces, EveryFormatGivesTheSameBytesOnOneThreadAndOnMany)
{
    TemporaryDirectory directory;
    constexpr int pair_count = 5000;
    // The table is written into the working directory, so the temporary directory must be in place
    // before this line.
    BoundTable table = bound_table_of(pairs_in_seven_areas(pair_count));
    DupeGroups groups = groups_of_pairs(pair_count);
    const std::pair<const char*, WriteExport> formats[] = {
        {"CSV", [](ExportSink& sink,
                   const ExportedGroups& exported) { write_csv_export(sink, exported); }},
        {"JSON",
         [](ExportSink& sink, const ExportedGroups& exported) {
             write_json_export(sink, exported, MatchMode::full_name);
         }},
        {"text",
         [](ExportSink& sink, const ExportedGroups& exported) {
             write_text_export(sink, exported, {1994, 3, 7});
         }},
    };
    for (const auto& [format, write_export] : formats) {
        SCOPED_TRACE(format);
        std::string on_one = export_on(1, table, groups, write_export);
        // The name of the last pair must appear. Otherwise exports that all stopped early in the
        // same way would still compare equal below.
        EXPECT_NE(on_one.find("P4999"), std::string::npos);
        if (std::string_view(format) == "JSON") {
            nlohmann::json document = nlohmann::json::parse(on_one);
            EXPECT_EQ(document["totals"]["groups"], pair_count);
            ASSERT_EQ(document["areas"].size(), 7u);
            // The 10000 records are 7 * 1428 + 4, so areas 0 to 3 hold one copy more than the
            // others. An area counted separately in several pieces and not merged would show up as
            // extra areas or as smaller counts.
            for (int area = 0; area < 7; ++area)
                EXPECT_EQ(document["areas"][area]["copies"], area < 4 ? 1429 : 1428) << area;
        }
        // The export made on one thread is the reference. Pieces joined out of order, or a
        // separator lost or doubled where two pieces meet, would make the bytes differ.
        for (int thread_count : {2, 4, 15})
            EXPECT_EQ(export_on(thread_count, table, groups, write_export), on_one)
                << thread_count << " threads";
    }
}
} // namespace
