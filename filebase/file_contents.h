#pragma once
// The contents of the files on disk, read only where a size is shared: the first parts of
// the files of a shared size first, then the whole of those whose first parts agree, on
// every thread given; and the groups of one content under different names.

#include "filebase/content_hash.h"
#include "filebase/disk_findings.h"

// Gives content to the files of check.files that another file's size and first part share;
// each file is read once however many names it has. A file that cannot be read, or changes
// while it is read, keeps none and has a notice. Adds the bytes read to check.bytes_read.
void hash_files_sharing_a_size(DiskCheck& check, int thread_count,
                               const AfterFirstBlock& after_first_block);

// The files of one content and of a size above 0 that go by at least two names (compared
// without regard to case), in the order of their first files.
std::vector<SameContentGroup> same_content_groups(const std::vector<DiskFile>& files);
