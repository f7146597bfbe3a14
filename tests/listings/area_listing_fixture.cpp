/*
 * Turns listing text into records that tests can compare. The bytes are written to a file,
 * converted for the test area, and each record is collected as the converter hands it over, then
 * reduced to the fields a test writes down. The files have relative paths, so a temporary
 * directory must exist first.
 */
#include "tests/listings/area_listing_fixture.h"

#include "tests/listings/listing_fixture.h"
#include "tests/support/temporary_directory.h"

#include <gtest/gtest.h>

// Used by GoogleTest to print a mismatch; the quotes make padding blanks visible.
std::ostream& operator<<(std::ostream& stream, const RecordSeen& record)
{
    return stream << '"' << record.file_name << "\" \"" << record.extension << "\" \""
                  << record.size << "\" \"" << record.file_date << "\" \"" << record.description
                  << '"';
}

RecordSeen seen(const DirectoryRecord& record)
{
    std::string description = record.description;
    // For a blank or empty description the search gives npos, and npos + 1 wraps to 0, so
    // everything is erased. The other fields keep their padding.
    description.erase(description.find_last_not_of(' ') + 1);
    return {record.file_name, record.extension, record.size, record.file_date, description};
}

std::vector<RecordSeen> AreaConversion::seen() const
{
    std::vector<RecordSeen> fields;
    for (const DirectoryRecord& record : records)
        fields.push_back(::seen(record));
    return fields;
}

AreaConversion convert_area(const std::string& path, std::optional<ListingLayout> layout,
                            const FileOnDiskLookup& file_on_disk)
{
    AreaConversion conversion;
    RecordSink records = [&](const DirectoryRecord& record) {
        conversion.records.push_back(record);
    };
    conversion.result =
        convert_area_listing({path, test_area}, layout, channel1_layout, records, {}, file_on_disk);
    return conversion;
}

AreaConversion convert_written(std::string_view bytes, std::optional<ListingLayout> layout,
                               const FileOnDiskLookup& file_on_disk)
{
    write_file("LISTING.TXT", bytes);
    return convert_area("LISTING.TXT", layout, file_on_disk);
}

void expect_records_of_cases(ListingLayout layout, std::span<const LayoutCase> cases)
{
    for (const LayoutCase& test : cases) {
        SCOPED_TRACE(test.variant);
        // A new directory for each case, so no listing is left over from the one before.
        TemporaryDirectory directory;
        AreaConversion conversion = convert_written(listing_text(test.lines), layout);
        EXPECT_FALSE(conversion.result.listing.error);
        EXPECT_EQ(conversion.seen(), test.records);
    }
}
