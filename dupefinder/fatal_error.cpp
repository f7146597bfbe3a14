/*
 * Builds the two lines that report a fatal error: one from its number and a fixed reason, the
 * other from the file concerned and the system's error text. Both choose their words by a switch
 * over FatalError.
 */
#include "dupefinder/fatal_error.h"

#include "common/program_contract.h"
#include "platform/files.h"

namespace {
const char* reason_of(FatalError error)
{
    // There is no default case, so a compiler can warn when a new error lacks its reason. The
    // value none leaves the switch for the text below it.
    switch (error) {
    case FatalError::none:
        break;
    case FatalError::header_unreadable:
        return "the header of BBS_DIRS.DBF cannot be read";
    case FatalError::wrong_version:
        return "BBS_DIRS.DBF is not a dBASE III table";
    case FatalError::field_missing:
        return "BBS_DIRS.DBF lacks a field of the directory record";
    case FatalError::field_width:
        return "a field of BBS_DIRS.DBF has the wrong width";
    case FatalError::field_outside_record:
        return "a field of BBS_DIRS.DBF lies outside its records";
    case FatalError::records_missing:
        return "BBS_DIRS.DBF holds fewer records than its header counts";
    case FatalError::index_not_written:
        return "iname.fdx cannot be written";
    case FatalError::report_not_written:
        return "BBS_DIRS.DUP cannot be written";
    case FatalError::table_changed:
        return "BBS_DIRS.DBF changed while it was read";
    case FatalError::out_of_memory:
        return "the memory ran out";
    case FatalError::unexpected_failure:
        return "an unexpected failure";
    }
    return "no error";
}
// The file that an error of a system call concerns.
std::string_view file_of(FatalError error)
{
    switch (error) {
    case FatalError::index_not_written:
        return name_index_file_name;
    case FatalError::report_not_written:
        return report_file_name;
    // Every other error gets the table's name, even out_of_memory, so the line makes sense only
    // for an error that concerns a file.
    default:
        break;
    }
    return table_file_name;
}
} // namespace

std::string failed_file_line(FatalError error, int system_error)
{
    return std::string(file_of(error)) + ": " + file_error_text(system_error);
}

std::string fatal_error_line(FatalError error)
{
    // For records_missing this gives "Error 6 - BBS_DIRS.DBF holds fewer records than its header
    // counts - quitting."
    return "Error " + std::to_string(static_cast<int>(error)) + " - " + reason_of(error) +
           " - quitting.";
}
