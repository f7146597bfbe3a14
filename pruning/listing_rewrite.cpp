/*
 * Reads a listing and replaces it with one that lacks the given spans. rewrite_listing journals
 * the begun step with the size and hash of the new bytes, then links the original into the holding
 * directory, puts the new bytes in place and journals the step as done. A listing that cannot be
 * replaced is journaled as skipped and the run goes on; only a failed journal write returns false.
 * With the recorded size and hash, listing_as_written can tell from the file itself whether the
 * new bytes arrived.
 */
#include "pruning/listing_rewrite.h"

#include "filebase/content_hash.h"
#include "platform/path_identity.h"
#include "platform/whole_file.h"
#include "pruning/fact_check.h"
#include "pruning/holding_place.h"

#include <cerrno>

namespace {

std::string hash_of(std::string_view bytes)
{
    ContentHasher hasher;
    hasher.add(bytes);
    return content_hex(hasher.hash());
}

// Compares the file now at the path with the stamp taken on reading; a path without a status
// counts as changed.
bool is_unchanged(const ReadListing& listing)
{
    std::optional<FileStatus> now = status_of_path(listing.path);
    return now && now->stamp.same_contents(listing.status.stamp);
}

// Gives the original its second name in the holding directory; an earlier try of the same
// step may have given it already. The problem, or empty.
std::string keep_original(const ReadListing& listing, const std::string& held)
{
    if (int error = make_directory_path(directory_of(held)))
        return "holding folder " + directory_of(held) + ": " + file_error_text(error);
    // A failure is not final here: after an earlier try the name exists already, and the link is
    // refused although the original is kept.
    int error = link_without_replacing(listing.path, held);
    std::optional<FileStatus> kept = status_of_path(held);
    // What decides is whether held leads to the file that was read. If it leads elsewhere although
    // the link gave no error, EEXIST serves for the message.
    if (!kept || !kept->stamp.same_file(listing.status.stamp))
        return error == EXDEV ? "the holding directory is on another file system"
                              : "its original cannot be kept as " + held + ": " +
                                    file_error_text(error ? error : EEXIST);
    // Comes before the listing is replaced, since from then on the held name is the one that leads
    // to the original.
    flush_directory_to_disk(directory_of(held));
    return {};
}

// Writes the new bytes in place of the listing, with its owner and permission bits, so that the
// board goes on writing it; a listing changed since it was read (an upload added a line, say)
// stays as it is. The problem, or empty.
std::string put_new_listing(const ReadListing& listing, std::string_view bytes)
{
    WholeFile file = create_whole_file(listing.path);
    if (file.error_number == 0 && !set_owner_and_permission_bits(file.file, listing.status))
        file.error_number = errno;
    write_to_whole_file(file, bytes);
    // Checked again after the writing, because the check in rewrite_listing came before it and a
    // line may have been added meanwhile. The temporary file will not be renamed, so it is removed
    // here.
    if (file.error_number == 0 && !is_unchanged(listing)) {
        file.file.close();
        remove_name(file.temporary_path);
        return "changed during the apply";
    }
    if (!put_whole_file_in_place(file))
        return "cannot be written: " + file_error_text(file.error_number);
    return {};
}

// Journals the step under its unchanged path, so this record replaces the begun one on reading.
// The result is that of the journal alone: a listing left as it is does not fail the run.
bool listing_left(ApplyRun& apply, ListingStep step, const std::string& problem)
{
    step.state = StepState::skipped;
    print_listing_left(apply.tally, step.path, problem, apply.holding);
    return journal_step(apply, listing_step_record(step));
}

} // namespace

std::optional<ReadListing> read_listing(const std::string& path, std::string& problem)
{
    OpenedFile opened = open_file_itself(path);
    if (opened.error_number != 0) {
        problem = "listing " + path + " " + opening_problem(opened.error_number);
        return std::nullopt;
    }
    // Taken from the open file, so that it describes the file whose bytes are read, and before the
    // reading, so that a later change shows against this stamp.
    std::optional<FileStatus> status = status_of_open_file(opened.file);
    std::optional<std::string> bytes;
    if (status && status->kind == NodeKind::regular_file)
        bytes = read_all_bytes(opened.file);
    if (!bytes) {
        problem = "listing " + path + " cannot be read";
        return std::nullopt;
    }
    return ReadListing{path, std::move(*bytes), *status};
}

std::optional<FileStatus> listing_as_written(const ListingStep& step)
{
    std::string problem;
    std::optional<ReadListing> listing = read_listing(step.path, problem);
    // The size is compared first, which spares the hash when it differs. A listing that cannot be
    // read counts as not written.
    if (!listing || listing->bytes.size() != step.new_size ||
        hash_of(listing->bytes) != step.new_content)
        return std::nullopt;
    return listing->status;
}

bool rewrite_listing(ApplyRun& apply, const ReadListing& listing,
                     const std::vector<LineSpan>& spans, const std::vector<std::size_t>& actions)
{
    std::string bytes = listing_without(listing.bytes, spans);
    ListingStep step;
    step.path = listing.path;
    step.held = held_listing_path(apply.holding, apply.run.ordinal, apply.plan.listing_directory,
                                  listing.path);
    step.original = listing.status.stamp;
    step.new_size = bytes.size();
    step.new_content = hash_of(bytes);
    step.actions = actions;
    // Has to precede the first change on disk, so that an interruption leaves a begun step to
    // settle.
    if (!journal_step(apply, listing_step_record(step)))
        return false;
    std::string problem =
        is_unchanged(listing) ? keep_original(listing, step.held) : "changed during the apply";
    if (problem.empty())
        problem = put_new_listing(listing, bytes);
    if (!problem.empty())
        return listing_left(apply, step, problem);
    // Read again by path, as the name now leads to the new file and the stamp in listing is that
    // of the original.
    step.written = status_of_path(listing.path).value_or(FileStatus{}).stamp;
    step.state = StepState::done;
    if (!journal_step(apply, listing_step_record(step)))
        return false;
    print_listing_written(apply.tally, listing.path, static_cast<int>(spans.size()), step.held);
    return true;
}
