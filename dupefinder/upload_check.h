#pragma once
// The upload check, which a board's upload event runs: are these names, or the bytes of these
// files, already in the file areas? It reads the table as it stands once no conversion holds
// the listing directory, and writes no file: no report, no index, no lock file. It needs no
// access token.

#include "dupefinder/check_options.h"
#include "filebase/area_map.h"

#include <optional>

// The statuses of a check.
namespace check_status {
constexpr int no_dupe = 0;
constexpr int dupe_found = 1;
constexpr int not_answered = 2; // a usage error, or what the check needs could not be read
} // namespace check_status

// How long a check waits for a conversion that holds the listing directory.
constexpr double conversion_wait_seconds = 30;

// Where a check reads and writes: the names of "-" come from input, the matches go to
// output, and the lines that say what could not be read to errors.
struct CheckStreams {
    int input = 0;
    int output = 1;
    int errors = 2;
    double wait_seconds = conversion_wait_seconds;
};

// Prints, for every name, each record that it matches under the match mode, one a line: the
// record's name, area number, area name, size and date, separated by tabs; then, for every
// file, each file of the map's areas that holds its bytes: the file's path, the copy's path,
// the area key and the area name. The check's status.
int run_upload_check(const UploadCheckRequest& check, const std::optional<AreaMap>& area_map,
                     const CheckStreams& streams = {});
