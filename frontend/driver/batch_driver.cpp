#include "frontend/driver/batch_driver.h"

#include "frontend/driver/batch_finder.h"
#include "frontend/driver/batch_lines.h"
#include "frontend/driver/dupe_finder_handoff.h"
#include "frontend/driver/listing_loop.h"
#include "frontend/driver/run_texts.h"
#include "frontend/listings/table_writer.h"
#include "frontend/run_error.h"
#include "platform/child_program.h"

namespace {

// Converts the listings into a new table, a line for each; the summary's first line and its
// format error follow from it.
BatchSummary convert_listings(const RunOptions& run_options, const BatchOutput& output)
{
    // No listing at all is an unidentified error (subscript out of range), and the table of
    // an earlier run stays untouched.
    if (run_options.listing_list.empty())
        raise_run_error(error_number::subscript_out_of_range);
    TableWriter writer = create_table();
    ListingLines lines;
    lines.output = output;
    BatchSummary summary;
    summary.format_error =
        convert_listing_list(run_options, writer, listing_lines_sink(lines)).format_error;
    finish_table(writer);
    summary.record_count = writer.record_count;
    return summary;
}

// Runs the dupe finder and takes its end into the summary; true when it wrote the report and
// every export. Ends the program by a signal that came while it ran. No export of an earlier
// run is left when this run wrote no report.
bool run_finder_into(BatchSummary& summary, const BatchOptions& options, const BatchOutput& output)
{
    BatchFinderRun run = run_batch_finder(options, output);
    if (run.outcome == BatchFinderOutcome::interrupted)
        end_by_signal(run.interrupting_signal);
    if (!run.status_text.empty())
        write_line(output, run.status_text);
    if (!report_written(run))
        remove_old_exports(options.exports);
    summary.group_count = run.group_count;
    summary.finder_failed = run.outcome == BatchFinderOutcome::failed;
    return run.outcome == BatchFinderOutcome::report_written;
}

// The dupe finder after the conversion, as the interactive run starts it: not on ten records
// or fewer, nor when the options leave it out. False when it ran and did not succeed.
bool run_finder_after_conversion(BatchSummary& summary, const BatchOptions& options,
                                 const BatchOutput& output)
{
    if (options.finder_use == FinderUse::leave_out)
        return true;
    if (*summary.record_count < fewest_records_for_finder) {
        write_line(output, run_text::finder_not_run);
        remove_old_exports(options.exports);
        return true;
    }
    return run_finder_into(summary, options, output);
}

} // namespace

int run_batch(const BatchOptions& options, const RunOptions& run_options)
{
    BatchOutput output;
    try {
        BatchSummary summary;
        bool finder_went_well = false;
        if (runs_finder_alone(options)) {
            finder_went_well = run_finder_into(summary, options, output);
        } else {
            summary = convert_listings(run_options, output);
            finder_went_well = run_finder_after_conversion(summary, options, output);
        }
        write_summary(output, summary);
        return finder_went_well ? exit_code::success : exit_code::failure;
    } catch (const RunError& error) {
        report_ending_error(output, error);
        return exit_code::failure;
    }
}
