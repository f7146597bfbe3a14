// Binds any bytes as the directory table, reads every field of every record, walks the name
// order both ways, and runs the whole dupe finder over the same file on an in-memory screen.

#include "common/program_contract.h"
#include "common/table_layout.h"
#include "dupefinder/dupe_finder_driver.h"
#include "dupefinder/fatal_error.h"
#include "dupefinder/name_index.h"
#include "dupefinder/table_cursor.h"
#include "dupefinder/table_reader.h"
#include "tests/support/temporary_directory.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Picked by the input's size modulo 6, so the count here and that divisor must change together.
constexpr const char* option_tails[] = {"", "s", "e", "se", "l", "sl"};
// Has to match the wording that the dupe finder leaves on the status row, or the count check fails
// for each table that binds.
constexpr std::string_view count_text = " Suspects to BBS_DIRS.DUP";

void require(bool condition, const char* what)
{
    if (condition)
        return;
    // The message goes out before the abort, which is what marks the input as failing.
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
}

// Given to the run as its source of free space; the largest value keeps a shortage from ending it.
std::uint64_t plenty_of_free_bytes()
{
    return std::numeric_limits<std::uint64_t>::max();
}

void check_date(const std::optional<CalendarDate>& date)
{
    // Arbitrary bytes need not form a date, so a missing one passes. Only the ranges are checked:
    // 31 February would pass too.
    if (!date)
        return;
    require(date->year >= 1 && date->year <= 9999, "date with a year out of range");
    require(date->month >= 1 && date->month <= 12, "date with a month out of range");
    require(date->day >= 1 && date->day <= 31, "date with a day out of range");
}

void read_every_field(const BoundTable& table)
{
    for (std::uint32_t record = 0; record < table.record_count; ++record) {
        for (int field = 0; field < directory_field_count; ++field) {
            std::string_view text = field_text(table, record, static_cast<DirectoryField>(field));
            require(text.size() == static_cast<std::size_t>(directory_fields[field].length),
                    "field text of another width");
            // The table is mapped, so a read past its end may go unnoticed by the sanitizer.
            const auto* start = reinterpret_cast<const std::uint8_t*>(text.data());
            // The end may equal the table's size, as it does for a last field that closes the
            // file, but may not go beyond it.
            require(start >= table.bytes.get() + table.header_bytes &&
                        start + text.size() <= table.bytes.get() + table.size_bytes,
                    "field text outside the table's records");
        }
        // The numbers are dropped because any value is acceptable; the calls are made to show that
        // odd bytes do not crash the parser.
        read_number(field_text(table, record, DirectoryField::dno));
        read_number(field_text(table, record, DirectoryField::size));
        check_date(read_date(field_text(table, record, DirectoryField::filedate)));
    }
}

// The index holds every record once beside its stored name, by unsigned name bytes, equal
// names in record order.
void check_name_index(const BoundTable& table, const NameIndex& index)
{
    const IndexEntries& entries = index.entries;
    require(entries.size() == table.record_count, "name index of another length");
    // With the lengths equal, each number in range and none seen twice, no record can be left out,
    // so no separate check for missing ones is needed.
    std::vector<bool> seen(table.record_count);
    for (std::size_t position = 0; position < entries.size(); ++position) {
        std::uint32_t record = entries[position].record_number;
        // The range test must stand first, as it guards the lookup in seen.
        require(record < table.record_count && !seen[record],
                "name index is no permutation of the records");
        seen[record] = true;
        std::string_view name = field_text(table, record, DirectoryField::filename);
        require(std::memcmp(name.data(), entries[position].name.data(), name.size()) == 0,
                "index name differs from the record's name");
        if (position == 0)
            continue;
        const IndexEntry& previous = entries[position - 1];
        // memcmp compares bytes as unsigned, so a name starting with byte 0x80 belongs after one
        // starting with "z". On a tie the record numbers must rise: equal names in records 3 and 7
        // have to appear in that order.
        int comparison = std::memcmp(previous.name.data(), name.data(), name.size());
        require(comparison < 0 || (comparison == 0 && previous.record_number < record),
                "records out of name order");
    }
}

// Forward to past the last record, reading each record on the way.
void walk_cursor(const BoundTable& table, const NameIndex& index)
{
    TableCursor cursor = cursor_over(table, index);
    go_to_first(cursor);
    std::size_t visited = 0;
    // The count moves in step with the cursor and so doubles as the position in the index. For an
    // empty table the loop is skipped and the checks past the end apply at once.
    for (; !at_end(cursor); move_forward(cursor), ++visited) {
        require(current_name(cursor) == field_text(table, index.entries[visited].record_number,
                                                   DirectoryField::filename),
                "cursor name differs from the record in name order");
        check_date(current_member_values(cursor).filedate);
    }
    require(visited == index.entries.size(), "cursor visited another number of records");
    // Past the last record the cursor must give neutral values, an empty name, zeros and no date,
    // rather than those of the last record.
    require(current_name(cursor).empty(), "a name past the last record");
    MemberValues past_end = current_member_values(cursor);
    require(past_end.dno == 0 && past_end.size == 0 && !past_end.filedate, "values past the end");
    require(!name_ahead(cursor, 0), "a name ahead past the last record");
}

// The group count that the run leaves at the status position; -1 when no count text is there.
long group_count_shown(const TextScreen& screen)
{
    std::string row;
    // Columns count from 1, so the last one is included. Only the character bytes are taken; the
    // attributes between them are skipped.
    for (int column = status_position.column; column <= screen_columns; ++column)
        row.push_back(static_cast<char>(screen.cells[cell_offset(status_position.row, column)]));
    std::size_t end = row.find(count_text);
    // Text found at position 0 has no room for a number before it and counts as missing.
    if (end == std::string::npos || end == 0)
        return -1;
    return std::strtol(row.substr(0, end).c_str(), nullptr, 10);
}

void run_whole_dupe_finder(const BoundTable& table, FatalError binding, std::size_t size)
{
    TextScreen screen;
    // The display writes into this local screen, from which the group count is read back after the
    // run.
    StatusDisplay display = status_on_shared_screen(screen);
    DupeFinderSetup setup{{1993, 11, 4}, plenty_of_free_bytes};
    // An input of 9 bytes gives 9 % 6 = 3, and so the option tail "se" directly after the token.
    std::string tail = " " + std::string(access_token) + option_tails[size % 6];
    int status = run_dupe_finder(tail, display, setup);
    // Stands ahead of the branch so that it covers failed runs as well as successful ones.
    require(!file_exists(std::string(name_index_file_name)), "the name index was left behind");
    if (binding != FatalError::none) {
        // The run reads the same file by itself, so it has to agree with the earlier binding:
        // failure here when that failed, success when it succeeded.
        require(status == exit_code::failure, "an unbound table did not end the run");
        return;
    }
    require(status == exit_code::success, "a bound table gave a fatal error");
    long groups = group_count_shown(screen);
    // A group of dupes takes at least two records, so 5 records can give 2 groups at most.
    require(groups >= 0 && static_cast<std::uint64_t>(groups) * 2 <= table.record_count,
            "group count missing or above half the records");
}

} // namespace

// Checks the reading layers one by one before the whole program, so that a fault in the table,
// index or cursor is reported close to its cause. The bytes must be on disk before load_table,
// since both it and the later run work from the file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Declared first and therefore destroyed last, after the table bound to a file in it has been
    // released.
    TemporaryDirectory directory;
    write_file(std::string(table_file_name), {reinterpret_cast<const char*>(data), size});
    BoundTable table;
    FatalError binding = load_table(table_dos_name, table);
    if (binding == FatalError::none) {
        read_every_field(table);
        NameIndex index = build_name_index(table);
        check_name_index(table, index);
        walk_cursor(table, index);
    } else {
        // A failed binding must leave the table empty, with no half-filled count or bytes.
        require(table.record_count == 0 && table.bytes.get() == nullptr,
                "an unbound table kept records");
    }
    run_whole_dupe_finder(table, binding, size);
    return 0;
}
