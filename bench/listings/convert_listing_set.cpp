// Converts the listings dir1..dirN of the working directory into BBS_DIRS.DBF as the front
// end does, on an in-memory screen, and reports the time it took and the memory it held.
#include "frontend/listings/line_parser.h"
#include "frontend/run_error.h"
#include "frontend/ui/text_window.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Converts one listing; a run-time error skips the rest of it, as the front end's does.
void convert_listing(Console& console, TableWriter& writer, int area)
{
    try {
        Listing listing = open_listing("dir" + std::to_string(area));
        CurrentDirectory directory = read_directory_header(listing, channel1_layout, area);
        ListingProgress progress;
        convert_lines(console, listing, NamingMode::dir_numbers, channel1_layout, area, directory,
                      writer, progress);
        write_out_table(writer);
    } catch (const RunError& error) {
        std::fprintf(stderr, "dir%d: run-time error %d\n", area, error.number);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: convert_listing_set AREAS\n");
        return 2;
    }
    int areas = std::atoi(argv[1]);
    TextScreen screen;
    Console console{screen};
    set_question_window(console);
    auto start = std::chrono::steady_clock::now();
    TableWriter writer = create_table();
    for (int area = 1; area <= areas; ++area)
        convert_listing(console, writer, area);
    finish_table(writer);
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("seconds %.3f records %d max_resident_kib %ld\n", elapsed.count(),
                writer.record_count, usage.ru_maxrss);
    return 0;
}
