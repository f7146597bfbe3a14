/*
 * Keeps JSON records in a file, one a line, with the line feed as the mark of a complete record.
 * Opening and reading both measure the file up to its last line feed: opening truncates what
 * follows, so that the next record starts on a line of its own, while reading just leaves it out.
 * An append reports success only after its flush to disk, so a caller can journal a step first and
 * make it afterwards.
 */
#include "pruning/prune_journal.h"

#include "platform/path_files.h"
#include "platform/path_identity.h"

#include <cerrno>

namespace {

// The journal's bytes up to the end of its last whole line.
std::size_t whole_lines_length(std::string_view bytes)
{
    std::size_t last_feed = bytes.rfind('\n');
    // For the bytes {}\n{"a the last feed is at 2, so 3 bytes are whole; without a feed none are.
    return last_feed == std::string_view::npos ? 0 : last_feed + 1;
}

} // namespace

std::optional<JournalWriter> open_journal(const std::string& path, std::string& problem)
{
    OpenedFile opened = open_for_appending(path);
    std::optional<std::string> bytes;
    if (opened.error_number == 0) {
        OpenedFile reader = open_file_itself(path);
        if (reader.error_number == 0)
            bytes = read_all_bytes(reader.file);
    }
    int error = opened.error_number ? opened.error_number : errno;
    // A torn tail left in place would join the next record into one line that read_journal
    // refuses.
    if (bytes && whole_lines_length(*bytes) < bytes->size() &&
        !truncate_file(opened.file, whole_lines_length(*bytes))) {
        bytes.reset();
        error = last_file_error();
    }
    if (!bytes) {
        problem = path + ": " + file_error_text(error);
        return std::nullopt;
    }
    // The journal's own name must survive a power loss as its records do.
    flush_directory_to_disk(directory_of(path));
    return JournalWriter{std::move(opened.file), path};
}

int append_record(JournalWriter& journal, const nlohmann::json& record)
{
    std::string line = record.dump() + "\n";
    IoResult written = write_bytes(journal.file, line.data(), line.size());
    if (!written.ok())
        return written.error_number;
    return flush_to_disk(journal.file) ? 0 : last_file_error();
}

std::optional<std::vector<nlohmann::json>> read_journal(const std::string& path,
                                                        std::string& problem)
{
    OpenedFile opened = open_file_itself(path);
    std::optional<std::string> bytes;
    if (opened.error_number == 0)
        bytes = read_all_bytes(opened.file);
    if (!bytes) {
        problem = path + ": " + file_error_text(opened.error_number ? opened.error_number : errno);
        return std::nullopt;
    }
    std::vector<nlohmann::json> records;
    std::string_view whole(bytes->data(), whole_lines_length(*bytes));
    for (std::size_t begin = 0, line = 1; begin < whole.size(); ++line) {
        std::size_t end = whole.find('\n', begin);
        // With exceptions turned off, malformed text gives a discarded value, which is_object
        // refuses just as it does a number or an array.
        nlohmann::json record =
            nlohmann::json::parse(whole.substr(begin, end - begin), nullptr, false);
        if (!record.is_object()) {
            problem = path + ": line " + std::to_string(line) + " is no journal record";
            return std::nullopt;
        }
        records.push_back(std::move(record));
        begin = end + 1;
    }
    return records;
}
