#include "dupefinder/fatal_error.h"

namespace {
const char* reason_of(FatalError error)
{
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
    }
    return "no error";
}
} // namespace

std::string fatal_error_line(FatalError error)
{
    return "Error " + std::to_string(static_cast<int>(error)) + " - " + reason_of(error) +
           " - quitting.";
}
