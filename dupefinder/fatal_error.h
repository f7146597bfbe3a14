#pragma once
// The dupe finder's fatal errors and the one line that reports each.

#include <string>

// The number an error line carries:
//  1 the table's header cannot be read (file unreadable or shorter than its header)
//  2 the table's version byte is neither 03h nor 83h
//  3 a field of the directory record is missing from the table
//  4 a field of the directory record has another width
//  5 a field of the directory record lies outside the table's record length
//  6 the table holds fewer records than its header counts
//  7 the name index iname.fdx cannot be written
//  8 the report BBS_DIRS.DUP cannot be written
//  9 the table was cut short, written or replaced while the run read it
// 10 the memory ran out
// 11 any other failure inside the run
enum class FatalError {
    none = 0,
    header_unreadable = 1,
    wrong_version = 2,
    field_missing = 3,
    field_width = 4,
    field_outside_record = 5,
    records_missing = 6,
    index_not_written = 7,
    report_not_written = 8,
    table_changed = 9,
    out_of_memory = 10,
    unexpected_failure = 11,
};

// The error line, e.g. "Error 6 - BBS_DIRS.DBF holds fewer records than its header counts".
std::string fatal_error_line(FatalError error);

// The line below it for an error of a system call: the file and the system's reason, e.g.
// "BBS_DIRS.DUP: No space left on device".
std::string failed_file_line(FatalError error, int system_error);
