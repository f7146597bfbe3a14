/*
 * Reads a file to its end through a descriptor; a failed open gives its errno and an empty text.
 */
#include "filebase/whole_text.h"

#include "platform/files.h"

#include <fcntl.h>

#include <cerrno>

FileText read_whole_text(const std::string& path)
{
    FileText read;
    File file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.is_open()) {
        read.error_number = errno;
        return read;
    }
    read.error_number = read_to_end(file.descriptor(), read.text);
    return read;
}
