#include "frontend/driver/listing_loop.h"

#include "frontend/listings/listing_reader.h"
#include "platform/files.h"
#include "platform/stamped_delete.h"

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

namespace {

// Writes the records of a listing out; they are put on the disk before a listing is deleted.
void secure_records(DeleteListings delete_listings, TableWriter& writer)
{
    if (delete_listings == DeleteListings::yes)
        make_table_durable(writer);
    else
        write_out_table(writer);
}

// Deletes the listing only as it was read. A listing that has gone is not found; one that
// changed since it was read is kept, named where it is; one that stays names the system's
// reason.
void delete_listing(std::string_view name, const std::optional<FileStamp>& read_from)
{
    std::string disk_name = find_plain_file(name).value_or(std::string(name));
    if (!read_from)
        raise_file_error(error_number::listing_changed, disk_name, 0);
    StampedDeletion deletion = delete_file_as_stamped(disk_name, *read_from);
    switch (deletion.outcome) {
    case StampedDelete::deleted:
        return;
    case StampedDelete::kept_changed:
        raise_file_error(error_number::listing_changed, deletion.kept_name, 0);
    case StampedDelete::failed:
        break;
    }
    if (deletion.error_number == ENOENT)
        raise_run_error(error_number::file_not_found);
    raise_file_error(error_number::listing_not_deleted, disk_name, deletion.error_number);
}

std::vector<ListingEntry> listing_entries(const RunOptions& options)
{
    std::vector<ListingEntry> entries;
    for (std::size_t index = 0; index < options.listing_list.size(); ++index)
        entries.push_back(
            {options.listing_list[index], entry_number(options, static_cast<int>(index) + 1)});
    return entries;
}

// The listing converted into the table: played back from the workers' log, or converted here
// when there are no workers.
ListingResult converted_listing(const ListingEntry& entry, const RunOptions& options,
                                TableWriter& writer, const ProgressSink& progress,
                                ConversionAhead& ahead)
{
    if (ahead.state)
        return take_converted_listing(ahead, writer, progress);
    RecordSink append = [&writer](const DirectoryRecord& record) { append_record(writer, record); };
    return convert_listing(entry, options.naming_mode, options.header_layout, append, progress);
}

// Converts the listing into the table, secures its records and deletes it when asked; the
// run-time error that cut this short, if any.
std::optional<RunError> convert_entry(const ListingEntry& entry, DeleteListings delete_listings,
                                      TableWriter& writer, const ListingLoopSink& sink,
                                      const ListingConverter& converter,
                                      ListingLoopOutcome& outcome)
{
    ListingResult result = converter();
    outcome.format_error = outcome.format_error || result.malformed_records > 0;
    if (result.error)
        return result.error;
    return run_error_of([&] {
        secure_records(delete_listings, writer);
        sink.listing_finished(entry);
        if (delete_listings == DeleteListings::yes)
            delete_listing(listing_file_name(entry.name), result.read_from);
    });
}

} // namespace

std::optional<RunError> take_listing(const ListingEntry& entry, DeleteListings delete_listings,
                                     TableWriter& writer, const ListingLoopSink& sink,
                                     const ListingConverter& converter, ListingLoopOutcome& outcome)
{
    std::optional<RunError> error =
        convert_entry(entry, delete_listings, writer, sink, converter, outcome);
    while (error && after_error(error->number) == AfterError::next_listing) {
        if (error->number == error_number::string_too_long)
            outcome.format_error = true;
        sink.listing_failed(entry, *error);
        error = run_error_of([&] { secure_records(delete_listings, writer); });
    }
    return error;
}

ListingLoopOutcome convert_listing_list(const RunOptions& options, TableWriter& writer,
                                        const ListingLoopSink& sink,
                                        const ConversionThreads& threads)
{
    ListingLoopOutcome outcome;
    std::vector<ListingEntry> entries = listing_entries(options);
    ConversionAhead ahead;
    if (threads.workers > 0)
        ahead = start_conversion_ahead(entries, options.naming_mode, options.header_layout, threads,
                                       writer);
    for (const ListingEntry& entry : entries) {
        outcome.ending_error = take_listing(
            entry, options.delete_listings, writer, sink,
            [&] { return converted_listing(entry, options, writer, sink.progress, ahead); },
            outcome);
        if (outcome.ending_error)
            break;
    }
    return outcome;
}
