// Converts the listings dir1..dirN of the working directory into BBS_DIRS.DBF as the front
// end does, without a screen, and reports the time it took and the memory it held.
#include "frontend/listings/listing_conversion.h"
#include "frontend/listings/table_writer.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Converts one listing and writes its records out; a run-time error skips the rest of it, as
// the front end's does.
void convert_area(TableWriter& writer, int area)
{
    std::string name = "dir" + std::to_string(area);
    RecordSink append = [&writer](const DirectoryRecord& record) { append_record(writer, record); };
    ListingResult result =
        convert_listing({name, area}, NamingMode::dir_numbers, channel1_layout, append, {});
    if (result.error)
        std::fprintf(stderr, "%s: run-time error %d\n", name.c_str(), result.error->number);
    write_out_table(writer);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: convert_listing_set AREAS\n");
        return 2;
    }
    int areas = std::atoi(argv[1]);
    auto start = std::chrono::steady_clock::now();
    TableWriter writer = create_table();
    for (int area = 1; area <= areas; ++area)
        convert_area(writer, area);
    finish_table(writer);
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("seconds %.3f records %d max_resident_kib %ld\n", elapsed.count(),
                writer.record_count, usage.ru_maxrss);
    return 0;
}
