/*
 * Checks the buffer that exports are written through. Text gathers in pending until a block is
 * full, the writer then receives it, and finish_sink hands on the rest and reports whether all
 * writes succeeded. A sink without a writer just keeps the text.
 */
#include "dupefinder/export_sink.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
TEST(ExportSink, WithoutAWriterKeepsEveryByte)
{
    ExportSink sink;
    // Ten bytes more than a block, so a sink that emptied itself at the block size would lose text
    // here.
    std::string bytes(export_block_bytes + 10, 'x');
    write_to_sink(sink, bytes);
    write_to_sink(sink, "end");
    EXPECT_TRUE(finish_sink(sink));
    EXPECT_EQ(sink.pending, bytes + "end");
}

TEST(ExportSink, HandsOnBlocksOnceTheyAreFullAndTheRestAtTheFinish)
{
    std::vector<std::string> blocks;
    ExportSink sink{[&](std::string_view block) {
        blocks.emplace_back(block);
        return true;
    }};
    // The division may drop up to two bytes, and the "bc" added to the last third makes up for
    // them, so the third write fills the block whatever its size.
    std::string third(export_block_bytes / 3, 'a');
    write_to_sink(sink, third);
    write_to_sink(sink, third);
    EXPECT_TRUE(blocks.empty()) << "a block is handed on only when it is full";
    write_to_sink(sink, third + "bc");
    ASSERT_EQ(blocks.size(), 1u);
    write_to_sink(sink, "tail");
    EXPECT_TRUE(finish_sink(sink));
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0] + blocks[1], third + third + third + "bc" + "tail");
    EXPECT_TRUE(sink.pending.empty());
}

TEST(ExportSink, AfterABlockFailsNothingMoreIsWrittenAndTheFinishSaysSo)
{
    int calls = 0;
    ExportSink sink{[&](std::string_view) {
        ++calls;
        return false;
    }};
    // This write fills a block and meets the failure. The next one fills another, yet the writer
    // must not be called again.
    write_to_sink(sink, std::string(export_block_bytes, 'a'));
    write_to_sink(sink, std::string(export_block_bytes, 'b'));
    EXPECT_FALSE(finish_sink(sink));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(sink.pending.empty());
}

TEST(ExportSink, AnEmptyExportWritesNoBlock)
{
    int calls = 0;
    ExportSink sink{[&](std::string_view) {
        ++calls;
        return true;
    }};
    EXPECT_TRUE(finish_sink(sink));
    EXPECT_EQ(calls, 0);
}
} // namespace
