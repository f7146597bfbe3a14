#pragma once
// Where the exports may be written: over nothing but a regular file, never over a file that
// the run itself uses or runs, and each into a file of its own. A path is compared by what it
// names, not by how it is spelled: by device and inode when the file exists, else by its
// resolved directory and its name (the working directory's files by their DOS names, without
// regard to case).

#include "common/export_options.h"

#include <string>
#include <vector>

// The problem of the exports' files, in one line: an export at a path where something other
// than a regular file stands, an export over a file of the run (the table and its backup, the
// report, the index, the lock, the dupe finder's program file under either name, and the
// programs pruneway and pairscan), or two exports of one file; empty when there is none.
std::string export_files_problem(const std::vector<ExportFile>& files);

// The problem of an export over one of the listings, DOS names of the working directory that
// need not exist yet; empty when there is none.
std::string export_over_listing_problem(const std::vector<ExportFile>& files,
                                        const std::vector<std::string>& listings);

// The problem of an export over the area map that the run reads (none when no map is given);
// empty when there is none.
std::string export_over_area_map_problem(const std::vector<ExportFile>& files,
                                         const std::string& area_map);

// The problem, for a run that reads no listing of its own (the dupe finder alone), of an
// export over a file of the working directory that a naming mode could take for a listing:
// any plain file that the names mode does not pass over (a DIRxx name is never passed over).
std::string export_over_listing_files_problem(const std::vector<ExportFile>& files);
