#pragma once
// The suspect report BBS_DIRS.DUP: a dated header, one line per suspect, a separator after
// each group, and the printer codes of the chosen set.

#include "common/program_contract.h"
#include "dupefinder/command_tail.h"
#include "dupefinder/table_cursor.h"
#include "platform/whole_file.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Written under a temporary name, BBS_DIRS.DUP- and six characters, and renamed once it is
// whole; the names mode passes such names over.
constexpr std::size_t report_buffer_bytes = 1024;
constexpr std::size_t report_line_bytes = 100;
constexpr std::string_view report_separator_line = "    * * * * *";

// One line of the report, without line end or printer codes, as its line buffer holds it.
struct ReportLine {
    std::array<char, report_line_bytes> characters{};
    std::size_t length = 0;

    std::string_view text() const
    {
        return {characters.data(), length};
    }
};

// The report's title with the date of the run.
ReportLine report_title_line(const CalendarDate& today);

// The 89-column line of one group member.
ReportLine suspect_line(std::string_view name, const MemberValues& values);

// Owned by the dupe finder's driver from create to finish. A block that cannot be written
// marks the report failed; what follows is not written.
struct SuspectReport {
    WholeFile file;
    std::array<char, report_buffer_bytes> buffer{};
    std::size_t buffered_bytes = 0;
    std::uint64_t added_bytes = 0; // handed to the report so far, written or not
};

// Where the block that could not be written ends: the place in the report of the byte whose
// adding filled it. Nothing while every block has been written.
std::optional<std::uint64_t> failed_block_end(const SuspectReport& report);

// Removes the old reports and makes the report under a temporary name; nothing when it
// cannot be created or BBS_DIRS.DUP cannot be freed for it.
std::optional<SuspectReport> create_report();

// The header code, the title with today's date, the body code and a line end.
void write_report_header(SuspectReport& report, PrinterCodeSet printer_codes,
                         const CalendarDate& today);

// A line end and the 89-column line of one group member, added to the lines being made.
void append_suspect_line(std::string& lines, std::string_view name, const MemberValues& values);

// A line end and the line that closes a group, added to the lines being made.
void append_separator(std::string& lines);

// Lines made by append_suspect_line and append_separator, added in order. They go through the
// buffer as the report's blocks, each written once it is full; the full blocks among the
// lines go out together, straight from them.
void write_report_lines(SuspectReport& report, std::string_view lines);

// The end code and the last block written, the file synced, closed and renamed to
// BBS_DIRS.DUP; false when any of it failed, and then the temporary report is deleted.
bool finish_report(SuspectReport& report, PrinterCodeSet printer_codes);
