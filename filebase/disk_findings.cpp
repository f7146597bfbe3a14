/*
 * Small lookups in the results of a check, where the value of a finding class is the index of its
 * list and a file's path is joined from its directory and name.
 */
#include "filebase/disk_findings.h"

#include "filebase/utf8_text.h"

const std::vector<Finding>& findings_of_class(const DiskCheck& check, FindingClass finding_class)
{
    return check.findings[static_cast<std::size_t>(finding_class)];
}

bool is_shared(const CheckedDirectory& directory)
{
    return directory.areas.size() > 1;
}

std::string disk_file_path(const DiskCheck& check, const DiskFile& file)
{
    return displayable_utf8(check.directories[file.directory].path + "/" + file.name);
}
