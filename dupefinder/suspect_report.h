#pragma once
// The suspect report BBS_DIRS.DUP: a dated header, one line per suspect, a separator after
// each group, and the printer codes of the chosen set.

#include "dupefinder/command_tail.h"
#include "dupefinder/table_cursor.h"
#include "platform/files.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

constexpr std::string_view report_file_name = "BBS_DIRS.DUP";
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
    File file;
    std::array<char, report_buffer_bytes> buffer{};
    std::size_t buffered_bytes = 0;
    bool write_failed = false;
};

// Makes BBS_DIRS.DUP anew; nothing when the file cannot be created.
std::optional<SuspectReport> create_report();

// The header code, the title with today's date, the body code and a line end.
void write_report_header(SuspectReport& report, PrinterCodeSet printer_codes,
                         const CalendarDate& today);

// A line end and the 89-column line of one group member.
void write_suspect_line(SuspectReport& report, std::string_view name, const MemberValues& values);

// A line end and the line that closes a group.
void write_separator(SuspectReport& report);

// The end code, the last block written and the file closed; false when any block failed.
bool finish_report(SuspectReport& report, PrinterCodeSet printer_codes);
