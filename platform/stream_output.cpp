#include "platform/stream_output.h"

#include "platform/code_page_437.h"

#include <cerrno>
#include <string>

bool write_to_stream(std::FILE* stream, std::string_view text)
{
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stream) == text.size() && std::fflush(stream) == 0)
        return true;
    // A stream can fail without a system call's errno: one opened for reading only, say.
    if (errno == 0)
        errno = EIO;
    return false;
}

bool write_line_to_stream(std::FILE* stream, std::string_view text)
{
    return write_to_stream(stream, printable_in_utf8(text) + "\n");
}
