#include "dupefinder/suspect_report.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {
struct PrinterCodes {
    std::string_view header;
    std::string_view body;
    std::string_view end;
};

PrinterCodes codes_of(PrinterCodeSet printer_codes)
{
    switch (printer_codes) {
    case PrinterCodeSet::none:
        break;
    case PrinterCodeSet::epson:
        // Double-wide title, then condensed print, cancelled at the end.
        return {"\x1BW1", "\x1BW0 \x0F", "\x12"};
    case PrinterCodeSet::laserjet:
        // 7.27/48 inch line spacing and 16.66 characters per inch; a reset at the end.
        return {"", "\x1B&l7.27C\x1B(s16.66H",
                "\x1B"
                "E"};
    }
    return {"", "", ""};
}

constexpr std::string_view report_title = "Duplicate suspects - generated  ";
constexpr std::string_view line_end = "\r\n";

void write_block(SuspectReport& report)
{
    if (report.buffered_bytes > 0)
        write_to_whole_file(report.file, {report.buffer.data(), report.buffered_bytes});
    report.buffered_bytes = 0;
}

// Takes from the front of the bytes what fits into the buffer; a full buffer is written.
void buffer_bytes(SuspectReport& report, std::string_view& bytes)
{
    std::size_t count = std::min(report.buffer.size() - report.buffered_bytes, bytes.size());
    std::memcpy(report.buffer.data() + report.buffered_bytes, bytes.data(), count);
    report.buffered_bytes += count;
    bytes.remove_prefix(count);
    if (report.buffered_bytes == report.buffer.size())
        write_block(report);
}

// The bytes as the buffer would write them: the buffer's block filled first, then every
// whole block behind it in one write, and what is left kept in the buffer.
void add_bytes(SuspectReport& report, std::string_view bytes)
{
    report.added_bytes += bytes.size();
    if (report.buffered_bytes > 0)
        buffer_bytes(report, bytes);
    std::size_t whole_blocks = bytes.size() - bytes.size() % report_buffer_bytes;
    if (whole_blocks > 0)
        write_to_whole_file(report.file, bytes.substr(0, whole_blocks));
    bytes.remove_prefix(whole_blocks);
    buffer_bytes(report, bytes);
}

// Builds a line by appending fixed-width pieces.
struct LineBuilder : ReportLine {
    void add(std::string_view text)
    {
        std::size_t count = std::min(text.size(), characters.size() - length);
        std::memcpy(characters.data() + length, text.data(), count);
        length += count;
    }
    // The text cut or filled with blanks on the right to the width.
    void add_fixed(std::string_view text, std::size_t width)
    {
        add(text.substr(0, width));
        for (std::size_t filled = std::min(text.size(), width); filled < width; ++filled)
            add(" ");
    }
    void add_two_digits(int number)
    {
        char digits[2] = {static_cast<char>('0' + number / 10),
                          static_cast<char>('0' + number % 10)};
        add({digits, 2});
    }
    // mm/dd/yy, or blanks in place of the digits for the empty date.
    void add_date(const std::optional<CalendarDate>& date)
    {
        if (!date) {
            add("  /  /  ");
            return;
        }
        add_two_digits(date->month);
        add("/");
        add_two_digits(date->day);
        add("/");
        add_two_digits(date->year % 100);
    }
    // The number's decimal text behind blanks, its last width characters.
    void add_number_tail(std::int32_t number, std::size_t width)
    {
        char text[16] = "        ";
        char* end = std::to_chars(text + 8, text + sizeof text, number).ptr;
        add({end - width, width});
    }
    // The number right-aligned in the width; a longer one whole.
    void add_right_aligned(std::int32_t number, std::size_t width)
    {
        char digits[12];
        std::size_t count = std::to_chars(digits, digits + sizeof digits, number).ptr - digits;
        for (std::size_t filled = count; filled < width; ++filled)
            add(" ");
        add({digits, count});
    }
};
} // namespace

std::optional<std::uint64_t> failed_block_end(const SuspectReport& report)
{
    if (report.file.error_number == 0)
        return std::nullopt;
    // Every block before the failed one is on the file, and none after it.
    std::uint64_t failed_block = report.file.written_bytes / report_buffer_bytes;
    return (failed_block + 1) * report_buffer_bytes - 1;
}

std::optional<SuspectReport> create_report()
{
    if (!remove_old_reports())
        return std::nullopt;
    SuspectReport report;
    report.file = create_whole_file(report_file_name);
    if (!report.file.file.is_open())
        return std::nullopt;
    return report;
}

ReportLine report_title_line(const CalendarDate& today)
{
    LineBuilder title;
    title.add(report_title);
    title.add_date(today);
    return title;
}

void write_report_header(SuspectReport& report, PrinterCodeSet printer_codes,
                         const CalendarDate& today)
{
    PrinterCodes codes = codes_of(printer_codes);
    add_bytes(report, codes.header);
    add_bytes(report, report_title_line(today).text());
    add_bytes(report, codes.body);
    add_bytes(report, line_end);
}

ReportLine suspect_line(std::string_view name, const MemberValues& values)
{
    LineBuilder line;
    line.add_fixed(name, 8);
    line.add(".");
    line.add_fixed(values.ext, 3);
    line.add("  ");
    line.add_number_tail(values.dno, 3);
    line.add("  ");
    line.add_fixed(values.directory, 10);
    line.add_right_aligned(values.size, 8);
    line.add("  ");
    line.add_date(values.filedate);
    line.add("  ");
    line.add_fixed(values.description, 40);
    return line;
}

void append_suspect_line(std::string& lines, std::string_view name, const MemberValues& values)
{
    lines += line_end;
    lines += suspect_line(name, values).text();
}

void append_separator(std::string& lines)
{
    lines += line_end;
    lines += report_separator_line;
}

void write_report_lines(SuspectReport& report, std::string_view lines)
{
    add_bytes(report, lines);
}

bool finish_report(SuspectReport& report, PrinterCodeSet printer_codes)
{
    add_bytes(report, codes_of(printer_codes).end);
    write_block(report);
    return put_whole_file_in_place(report.file);
}
