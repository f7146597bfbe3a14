#pragma once
// A run of the listing loop in a test, shown on an in-memory screen as the main driver shows
// it, and what it leaves; the same run with workers and without them, compared.

#include "frontend/driver/listing_loop.h"
#include "platform/text_screen.h"

#include <sys/resource.h>

#include <functional>
#include <string>
#include <vector>

using Lines = std::vector<std::string>;

// What a run of the loop leaves: the table, the screen, every report in its order, the
// files of the directory and how the run ended.
struct LoopRun {
    std::string table;
    TextScreen screen;
    Lines reports;
    Lines files;
    bool format_error = false;
    int ending_error = 0; // the run-time error that ended the run, 0 for none
};

// Called as each listing's header is reported, at the moment the operator sees it.
using HeaderStep = std::function<void(const CurrentDirectory& header)>;

// Lays out the listings in the working directory and gives the run's options.
using ListingSet = std::function<RunOptions()>;

// Runs the loop in a fresh directory that holds the set, into a new table.
LoopRun run_in_a_fresh_directory(const ListingSet& set, const ConversionThreads& threads,
                                 const HeaderStep& step = {});
// The same on a disk that fills up at the size limit; the run is done in a child.
LoopRun run_on_a_small_disk(const ListingSet& set, const ConversionThreads& threads,
                            rlim_t file_size_limit_bytes);

void expect_the_same(const LoopRun& alone, const LoopRun& ahead);
// The set converted with workers as it is without them, for each way of dividing the work.
void expect_the_same_with_workers(const ListingSet& set, const std::vector<ConversionThreads>& ways,
                                  const HeaderStep& step = {});
std::string way_of_dividing(const ConversionThreads& threads);

RunOptions options_of(NamingMode naming_mode, Lines listing_list,
                      const HeaderLayout& layout = channel1_layout,
                      DeleteListings delete_listings = DeleteListings::yes);
// The names DIR1 to DIR<last>, or with another prefix.
Lines dir_listings(int last, const char* prefix = "DIR");
