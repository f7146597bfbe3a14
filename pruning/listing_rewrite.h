#pragma once
// A listing written anew without the entries of the copies taken away, journaled: its
// original kept in the holding directory by a second name, the new bytes written under a
// temporary name, synced and renamed into place, so that the listing's name always leads to
// a whole listing.

#include "platform/path_files.h"
#include "pruning/apply_run.h"
#include "pruning/listing_cut.h"

#include <string>
#include <vector>

// A listing as the apply read it.
struct ReadListing {
    std::string path;
    std::string bytes;
    FileStatus status;
};

// Reads the listing at the path, never through a link; nothing when it cannot be, and the
// problem says why.
std::optional<ReadListing> read_listing(const std::string& path, std::string& problem);

// The status of the step's listing when it holds the bytes that the step writes, else nothing.
std::optional<FileStatus> listing_as_written(const ListingStep& step);

// Writes the listing without the spans, which belong to these actions; a listing that cannot
// be written, or was changed since it was read, stays as it is, with a line that says so (the
// copies stay in the holding directory). False when the journal failed.
bool rewrite_listing(ApplyRun& apply, const ReadListing& listing,
                     const std::vector<LineSpan>& spans, const std::vector<std::size_t>& actions);
