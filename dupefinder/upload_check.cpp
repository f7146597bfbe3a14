#include "dupefinder/upload_check.h"

#include "common/program_contract.h"
#include "common/table_layout.h"
#include "dupefinder/dupe_member.h"
#include "dupefinder/export_values.h"
#include "dupefinder/fatal_error.h"
#include "dupefinder/name_check.h"
#include "dupefinder/status_display.h"
#include "filebase/area_lookup.h"
#include "filebase/listed_file.h"
#include "filebase/upload_copies.h"
#include "platform/code_page_437.h"
#include "platform/directory_lock.h"
#include "platform/files.h"
#include "platform/shell_output.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

namespace {
// What a check has found so far: its lines for the output, and its status.
struct CheckAnswer {
    std::string lines;
    int status = check_status::no_dupe;
};

void note_problem(const CheckStreams& streams, CheckAnswer& answer, std::string_view line)
{
    write_message(streams.errors, line);
    answer.status = check_status::not_answered;
}

void note_dupe(CheckAnswer& answer)
{
    answer.status = std::max(answer.status, check_status::dupe_found);
}

// The lines of the text, each without a carriage return at its end; empty lines left out.
void append_lines(std::string_view text, std::vector<std::string>& lines)
{
    while (!text.empty()) {
        std::string_view line = text.substr(0, text.find('\n'));
        text.remove_prefix(std::min(text.size(), line.size() + 1));
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (!line.empty())
            lines.emplace_back(line);
    }
}

// The names asked for, those of the input in the place of the first "-"; the problem when
// the input cannot be read.
std::string gather_names(const UploadCheckRequest& check, int input,
                         std::vector<std::string>& names)
{
    bool input_read = false;
    for (const std::string& name : check.names) {
        if (name != names_from_input) {
            names.push_back(name);
            continue;
        }
        if (std::exchange(input_read, true))
            continue;
        std::string text;
        if (int error = read_to_end(input, text); error != 0)
            return "standard input: " + file_error_text(error);
        append_lines(text, names);
    }
    return {};
}

// Why the check cannot take the directory's lock; empty when it holds it, or when there is no
// lock file and so no conversion to wait for.
std::string lock_problem(const SharedLock& lock, double wait_seconds)
{
    std::string file(lock_file_name);
    switch (lock.outcome) {
    case SharedLockOutcome::held:
    case SharedLockOutcome::no_lock_file:
        break;
    case SharedLockOutcome::timed_out:
        return file + ": another run still holds the listing directory " +
               working_directory_path() + " after " +
               std::to_string(static_cast<int>(wait_seconds)) + " seconds";
    case SharedLockOutcome::not_a_regular_file:
        return file + ": not a regular file";
    case SharedLockOutcome::failed:
        return file + ": " + file_error_text(lock.error_number);
    }
    return {};
}

// The table of the working directory bound for reading; the line that says why it cannot be.
std::string bind_table_for_check(BoundTable& table)
{
    if (!find_plain_file(table_dos_name))
        return std::string(table_file_name) + ": " + file_error_text(ENOENT);
    FatalError error = load_table(table_dos_name, table);
    return error == FatalError::none ? std::string() : fatal_error_line(error);
}

void append_field(std::string& line, std::string_view text)
{
    line += '\t';
    line += printable_in_utf8(text);
}

// The record's line: its name, area number, area name, size and date.
void append_record_line(std::string& lines, const BoundTable& table, std::uint32_t record)
{
    DupeMember member = read_dupe_member(table, record);
    lines += printable_in_utf8(listed_name({member.name, member.ext, {}, {}, {}}));
    append_field(lines, std::to_string(member.area_number));
    append_field(lines, area_name_text(member.area_name));
    append_field(lines, glyphs_in_utf8(without_trailing_blanks(without_leading_blanks(
                            field_text(table, record, DirectoryField::size)))));
    append_field(lines, member.date ? std::string(iso_date_of(*member.date).text()) : "");
    lines += '\n';
}

// The records that each name matches, from the table as it stands.
void check_names(const std::vector<std::string>& names, MatchMode match_mode,
                 const CheckStreams& streams, CheckAnswer& answer)
{
    BoundTable table;
    if (std::string problem = bind_table_for_check(table); !problem.empty())
        return note_problem(streams, answer, problem);
    std::string lines;
    for (const std::string& name : names)
        if (std::optional<StoredName> stored = stored_filename_of(name))
            for (std::uint32_t record : records_matching(table, *stored, match_mode))
                append_record_line(lines, table, record);
    if (!is_table_unchanged(table, table_dos_name))
        return note_problem(streams, answer, fatal_error_line(FatalError::table_changed));
    if (!lines.empty())
        note_dupe(answer);
    answer.lines += lines;
}

// The copies of each file in the map's areas.
void check_files(const std::vector<std::string>& paths, const AreaMap& map,
                 const CheckStreams& streams, CheckAnswer& answer)
{
    UploadCopySearch search = find_upload_copies(map, paths);
    for (const std::string& notice : search.notices)
        write_message(streams.errors, notice);
    std::vector<std::string> area_names = mapped_area_names(map, {}, {});
    for (std::size_t upload = 0; upload < paths.size(); ++upload) {
        const UploadCopies& found = search.uploads[upload];
        if (!found.problem.empty())
            note_problem(streams, answer, paths[upload] + ": " + found.problem);
        for (const UploadCopy& copy : found.copies) {
            answer.lines += printable_in_utf8(paths[upload]);
            append_field(answer.lines, copy.path);
            append_field(answer.lines, area_key_text(map.areas[copy.area].key));
            append_field(answer.lines, area_names[copy.area]);
            answer.lines += '\n';
            note_dupe(answer);
        }
    }
}
} // namespace

int run_upload_check(const UploadCheckRequest& check, const std::optional<AreaMap>& area_map,
                     const CheckStreams& streams)
{
    CheckAnswer answer;
    std::vector<std::string> names;
    if (std::string problem = gather_names(check, streams.input, names); !problem.empty()) {
        note_problem(streams, answer, problem);
        return answer.status;
    }
    // Held to the end, so that no conversion replaces the table while it is read.
    SharedLock lock = wait_for_shared_lock(lock_file_name, streams.wait_seconds);
    if (std::string problem = lock_problem(lock, streams.wait_seconds); !problem.empty()) {
        note_problem(streams, answer, problem);
        return answer.status;
    }
    if (check.names_asked)
        check_names(names, check.match_mode, streams, answer);
    if (check.files_asked && area_map)
        check_files(check.files, *area_map, streams, answer);
    if (!write_output(streams.output, answer.lines)) {
        write_message(streams.errors, "standard output: " + file_error_text(errno));
        return check_status::not_answered;
    }
    return answer.status;
}
