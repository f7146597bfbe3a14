/*
 * Pins the bytes of the table header that table_header builds for a given record count: 32 bytes
 * of general data, seven field descriptors of 32 bytes each and an end byte. Tables written with
 * this header are read by offset, so each value is checked at its fixed place.
 */
#include "common/table_layout.h"

#include <gtest/gtest.h>

namespace {

std::string field_name_at(const std::array<std::uint8_t, table_header_bytes>& header, int field)
{
    // Field 2, for example, starts at 32 + 32 * 2 = 96. The name is read up to its first zero
    // byte, so it must be zero-terminated.
    const std::uint8_t* name = header.data() + 32 + 32 * field;
    return std::string(reinterpret_cast<const char*>(name));
}

TEST(TableHeader, HoldsTheConstantBytesOfAVersion3Table)
{
    auto header = table_header(0);
    EXPECT_EQ(header[0], 3);
    EXPECT_EQ(header[1], 93);
    EXPECT_EQ(header[2], 11);
    EXPECT_EQ(header[3], 4);
    // The header length, low byte first: 1 + 1 * 256 = 257, which is 32 + 7 * 32 + 1.
    EXPECT_EQ(header[8], 1);
    EXPECT_EQ(header[9], 1);
    // The record length: the field lengths add up to 80, and one byte before them holds the
    // deletion mark.
    EXPECT_EQ(header[10], 81);
    EXPECT_EQ(header[11], 0);
    // The end byte directly follows the last descriptor, at 32 + 7 * 32 = 256.
    EXPECT_EQ(header[256], 0x0D);
    for (int offset = 12; offset < 32; ++offset)
        EXPECT_EQ(header[offset], 0) << "reserved byte " << offset;
}

TEST(TableHeader, DescribesTheSevenFieldsInOrder)
{
    struct Expected {
        const char* name;
        char type;
        int position;
        int length;
    };
    // Each position is the one before plus its length, starting at 1 after the deletion mark: EXT
    // stands at 1 + 8 = 9.
    const Expected fields[] = {{"FILENAME", 'C', 1, 8},   {"EXT", 'C', 9, 3},
                               {"DNO", 'N', 12, 3},       {"DIRECTORY", 'C', 15, 10},
                               {"SIZE", 'N', 25, 8},      {"FILEDATE", 'D', 33, 8},
                               {"DESCRIPTN", 'C', 41, 40}};
    auto header = table_header(0);
    for (int field = 0; field < 7; ++field) {
        const std::uint8_t* descriptor = header.data() + 32 + 32 * field;
        SCOPED_TRACE(fields[field].name);
        EXPECT_EQ(field_name_at(header, field), fields[field].name);
        EXPECT_EQ(descriptor[11], fields[field].type);
        EXPECT_EQ(descriptor[12] | descriptor[13] << 8, fields[field].position);
        EXPECT_EQ(descriptor[14] | descriptor[15], 0);
        EXPECT_EQ(descriptor[16], fields[field].length);
        for (int offset = 17; offset < 32; ++offset)
            EXPECT_EQ(descriptor[offset], 0);
    }
}

TEST(TableHeader, StoresTheRecordCountLittleEndian)
{
    // Four different bytes, so that any swap shows.
    auto header = table_header(0x01020304);
    EXPECT_EQ(header[4], 0x04);
    EXPECT_EQ(header[5], 0x03);
    EXPECT_EQ(header[6], 0x02);
    EXPECT_EQ(header[7], 0x01);
}

} // namespace
