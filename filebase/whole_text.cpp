#include "filebase/whole_text.h"

#include "platform/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

FileText read_whole_text(const std::string& path)
{
    FileText read;
    File file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.is_open()) {
        read.error_number = errno;
        return read;
    }
    char block[65536];
    for (;;) {
        ssize_t count = ::read(file.descriptor(), block, sizeof block);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            read.error_number = errno;
            return read;
        }
        if (count == 0)
            return read;
        read.text.append(block, static_cast<std::size_t>(count));
    }
}
