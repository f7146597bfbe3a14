#pragma once
// The options of pruneway's batch run: the answers of the setup questions and of the finder
// questions taken from the command line, under the ranges and checks of the questions, and
// the run options that they give in the working directory. A value that a question would ask
// again is a usage problem here: one line that names it.

#include "common/pass_on_options.h"
#include "frontend/driver/batch_areas.h"
#include "frontend/driver/run_options.h"
#include "frontend/listings/listing_layout.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Whether the batch run starts the dupe finder after the conversion.
enum class FinderUse { run, leave_out };

// How a run ends whose dupe finder succeeded and found dupe groups: as a success, or with a
// status of its own, for a job that acts only when there is something to read.
enum class DupesStatus { success, own_status };

// Owned by pruneway's main; filled from the command line and unchanged after it.
struct BatchOptions {
    NamingMode naming_mode = NamingMode::dir_numbers;
    int start = 1;          // 0: the dupe finder alone on the table of an earlier run
    std::optional<int> end; // when not given: the highest DIRxx number present
    std::string listing_name = "pcbfiles.lst";
    HeaderLayout header_layout = channel1_layout;
    std::optional<ListingLayout> listing_layout; // of the area map's listings; none: detected
    DeleteListings delete_listings = DeleteListings::no;
    FinderUse finder_use = FinderUse::run;
    DupesStatus dupes_status = DupesStatus::success;
    FinderChoice finder_choice{MatchMode::full_name, PrinterCodeSet::none};
    ExportOptions exports;
};

// The options that the batch run takes, each a GNU long option with a value or without.
enum class BatchOption {
    naming,
    start,
    end,
    listing,
    header,
    format,
    delete_listings,
    no_finder,
    dupes_status,
    match,
    codes,
    pass_on, // an option of the dupe finder, passed on to it (common/pass_on_options.h)
};

struct BatchOptionName {
    BatchOption option;
    std::string_view name; // without its leading "--"
    bool takes_value;
    const PassOnOption* pass_on = nullptr; // the entry of a pass-on option
};

// Every option of the batch run, in the order --help lists them: pruneway's own, then those
// that it passes on to the dupe finder.
std::span<const BatchOptionName> batch_option_names();

// The option as it is written, such as "--start".
std::string option_text(const BatchOptionName& name);
std::string option_text(BatchOption option);

// Takes the option's value into the options; the problem when the option takes no such value,
// else empty.
std::string take_batch_option(BatchOptions& options, const BatchOptionName& name,
                              std::string_view value);

// The problem of the options taken together (an option that has no use beside another one
// that was given, an export where it may not be written: common/export_targets.h), else
// empty.
std::string batch_options_problem(const BatchOptions& options,
                                  const std::vector<BatchOptionName>& given);

// True when the options ask for the dupe finder alone, on the table of an earlier run.
bool runs_finder_alone(const BatchOptions& options);

// True when the listings are the area map's, not those of the listing directory.
bool reads_area_listings(const BatchOptions& options);

// The run options of a batch run that converts, its listing list read from the working
// directory as the interactive run reads it, or the areas of its area map; or the problem
// when the directory does not fit the options: no DIRxx listing to end the range with, or an
// export that would replace a listing of the run. The dupe finder alone reads no listing and
// has no run options; its exports may replace no file that a naming mode could take for a
// listing.
struct BatchRunOptions {
    RunOptions run;
    std::vector<BatchArea> areas; // when the listings are the area map's
    std::string usage_problem;
};
BatchRunOptions batch_run_options(const BatchOptions& options);
