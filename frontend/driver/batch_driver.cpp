#include "frontend/driver/batch_driver.h"

#include "frontend/driver/batch_areas.h"
#include "frontend/driver/batch_finder.h"
#include "frontend/driver/batch_lines.h"
#include "frontend/driver/dupe_finder_handoff.h"
#include "frontend/driver/listing_loop.h"
#include "frontend/driver/run_texts.h"
#include "frontend/listings/table_writer.h"
#include "frontend/run_error.h"
#include "platform/child_program.h"

#include <algorithm>

namespace {

// Names each name of the area's listing longer than the DOS form, and the name that its
// record holds, on standard error; the listing's line names the layout it was read in.
void note_area_listing(ListingLines& lines, const BatchArea& area, const AreaListingResult& result)
{
    lines.layout = result.layout;
    for (const std::string& name : result.long_names)
        write_message(lines.output, area.shown_name + ": long name " + name + " read as " +
                                        name_as_recorded(name));
}

// The listing loop over the run's listings: the area map's, or the listing list.
ListingLoopOutcome convert_run_listings(const BatchOptions& options, const BatchRunOptions& run,
                                        TableWriter& writer, ListingLines& lines)
{
    if (!reads_area_listings(options))
        return convert_listing_list(run.run, writer, listing_lines_sink(lines));
    for (const BatchArea& area : run.areas)
        lines.file_name_width = std::max(lines.file_name_width, area.shown_name.size());
    AreaReading reading{options.listing_layout, run.run.header_layout,
                        [&lines](const BatchArea& area, const AreaListingResult& result) {
                            note_area_listing(lines, area, result);
                        }};
    return convert_area_listings(run.areas, reading, writer, listing_lines_sink(lines));
}

// Converts the listings into a new table, a line for each, into the summary's first line and
// its format error; the run-time error that ended the run there, if any.
std::optional<RunError> convert_listings(const BatchOptions& options, const BatchRunOptions& run,
                                         const BatchOutput& output, BatchSummary& summary)
{
    // No listing at all is an unidentified error (subscript out of range), and the table of
    // an earlier run stays untouched.
    if (run.run.listing_list.empty())
        raise_run_error(error_number::subscript_out_of_range);
    TableWriter writer = create_table();
    ListingLines lines;
    lines.output = output;
    ListingLoopOutcome outcome = convert_run_listings(options, run, writer, lines);
    if (outcome.ending_error)
        return outcome.ending_error;
    summary.format_error = outcome.format_error;
    finish_table(writer);
    summary.record_count = writer.record_count;
    return std::nullopt;
}

// The error handler's lines for an error that ends the run, and the run's status by it.
int end_by_error(const BatchOutput& output, const RunError& error)
{
    report_ending_error(output, error);
    return exit_code::failure;
}

// The status of a run by how its dupe finder ended: success only for the report and every
// export written, and with --dupes-status its own status when it found dupe groups.
int finder_status(const FinderVerdict& verdict, const BatchOptions& options)
{
    if (verdict.ending != FinderEnding::counted)
        return exit_code::failure;
    if (options.dupes_status == DupesStatus::own_status && verdict.group_count > 0)
        return exit_code::dupes_found;
    return exit_code::success;
}

// The summary says that the finder failed when it ended with an error status or by a signal,
// or did not run; its refusals and a report without every export keep the count.
bool finder_failed(FinderEnding ending)
{
    return ending == FinderEnding::failed || ending == FinderEnding::ended_by_signal;
}

// Runs the dupe finder and takes its end into the summary; returns the run's status by it.
// Ends the program by a signal that came while it ran.
int run_finder_into(BatchSummary& summary, const BatchOptions& options, const BatchOutput& output)
{
    FinderVerdict verdict = run_batch_finder(options, output);
    if (verdict.ending == FinderEnding::interrupted)
        end_by_signal(verdict.interrupting_signal);
    if (!verdict.status_text.empty())
        write_line(output, verdict.status_text);
    summary.group_count = verdict.group_count;
    summary.finder_failed = finder_failed(verdict.ending);
    return finder_status(verdict, options);
}

// The dupe finder after the conversion, as the interactive run starts it: not on ten records
// or fewer, nor when the options leave it out. Returns the run's status: too few records,
// said on standard error, when none was converted or too few for a finder to run.
int run_finder_after_conversion(BatchSummary& summary, const BatchOptions& options,
                                const BatchOutput& output)
{
    std::int32_t records = *summary.record_count;
    bool too_few_for_finder = records < fewest_records_for_finder;
    if (options.finder_use == FinderUse::run && too_few_for_finder)
        write_line(output, run_text::finder_not_run);
    if (records == 0) {
        write_message(output, "no record was converted");
        return exit_code::too_few_records;
    }
    if (options.finder_use == FinderUse::leave_out)
        return exit_code::success;
    if (too_few_for_finder) {
        write_message(output, "the dupe finder was not run: too few records (it needs " +
                                  std::to_string(fewest_records_for_finder) + ")");
        return exit_code::too_few_records;
    }
    return run_finder_into(summary, options, output);
}

} // namespace

int run_batch(const BatchOptions& options, const BatchRunOptions& run_options)
{
    BatchOutput output;
    // After the run, the report and the exports are this run's or absent.
    remove_old_reports();
    remove_old_exports(options.exports);
    try {
        BatchSummary summary;
        int status = exit_code::success;
        if (runs_finder_alone(options)) {
            status = run_finder_into(summary, options, output);
        } else {
            if (std::optional<RunError> ending_error =
                    convert_listings(options, run_options, output, summary))
                return end_by_error(output, *ending_error);
            status = run_finder_after_conversion(summary, options, output);
        }
        write_summary(output, summary);
        return status;
    } catch (const RunError& error) {
        return end_by_error(output, error);
    }
}
