#pragma once
// What pruneway and pairscan must agree on, said once: the command tail (access token and
// option letters), the files of the listing directory, the status position on the screen
// they share, the exit statuses, and the line that refuses a run when the directory is
// locked.
//
// How common/ is built: this contract and the table layout (table_layout.h: the header, the
// seven fields, the record length) are all that both programs share; each program includes
// them and nothing of the other. The folder stands on platform/ alone.

#include "platform/directory_lock.h"

#include <cstdint>
#include <string>
#include <string_view>

// The three characters that the front end puts first in the dupe finder's command tail and
// without which the dupe finder refuses to run.
constexpr std::string_view access_token = "PW7";

// The finder options, carried in the command tail as lower-case letters: the front end
// appends them to the token ("s" first, then "e" or "l"), the dupe finder finds them
// anywhere in the tail, "l" winning over "e".
enum class MatchMode { full_name, short_name };
enum class PrinterCodeSet { none, epson, laserjet };
constexpr char short_name_letter = 's';
constexpr char epson_codes_letter = 'e';
constexpr char laserjet_codes_letter = 'l';
static_assert(access_token.size() == 3);
static_assert(access_token.find_first_of("sel") == std::string_view::npos);

// The files of the listing directory, each named without a path. The table is written by the
// front end and read by the dupe finder, which names it in lower case; DOS names match
// without regard to case.
constexpr std::string_view table_file_name = "BBS_DIRS.DBF";
constexpr std::string_view table_dos_name = "bbs_dirs.dbf";
// Where a new conversion keeps the table it replaces, when that table holds records.
constexpr std::string_view backup_table_file_name = "BBS_DIRS.BAK";
// The dupe finder's report.
constexpr std::string_view report_file_name = "BBS_DIRS.DUP";
// Deletes BBS_DIRS.DUP and the temporary reports that interrupted runs left, as both programs
// do when their work begins; false when an old report stays.
bool remove_old_reports();
// Locked by both programs, one run per directory; passed over by the names mode, as every
// name that begins with BBS_; it may stay after a run.
constexpr std::string_view lock_file_name = "BBS_DIRS.LCK";
// The dupe finder's name index while it runs; the front end deletes one that is left over.
constexpr std::string_view name_index_file_name = "iname.fdx";
// The dupe finder's program file, under its name between runs and under the name it runs by.
constexpr std::string_view stored_finder_name = "pairscan.ovl";
constexpr std::string_view runnable_finder_name = "pairscan.exe";
// The dupe finder as it is installed beside pruneway, which a batch run starts when the
// listing directory holds no copy of it.
constexpr std::string_view installed_finder_name = "pairscan";

// Whether the names mode takes a plain file of the listing directory for a listing: not the
// dupe finder's and the table's files (names beginning with PAIR or BBS_), nor program files
// and file descriptions (names ending in EXE or DIZ), in any case.
bool is_names_mode_listing_name(std::string_view name);

// A place on the 80 x 25 text screen, counted from 1.
struct ScreenPosition {
    int row;
    int column;
};

// Where the dupe finder writes its status texts and finally its group count, which the front
// end reads back from there to the end of the row.
constexpr ScreenPosition status_position{17, 23};
// What follows the group count there once the report is written.
constexpr std::string_view group_count_ending = " Suspects to BBS_DIRS.DUP";
// The text that the dupe finder leaves at the status position once its report is written, and
// only then: the group count, then the ending above. After a refusal, which ends with success as
// well, its own text stands there, or what stood there before for a tail without the token,
// whose refusal goes to the cursor.
std::string group_count_text(std::int64_t group_count);

// The exit statuses of both programs. Success: pruneway's normal end and the dupe finder
// run alone, with a finder that did not fail; a dupe finder's run to its end, its refusals
// (no token, no table, too little disk space, no report file) included. Failure: every other
// end of pruneway that is not by a signal; the dupe finder's fatal errors and a directory
// that another run holds. A usage error is a command line that cannot be run as it stands
// (nothing has been touched). The dupe finder alone: an export failed when the report was
// written but an export was not. The front end takes every other status but success as a
// failed finder, and on the screen, which asks for no export, export failed too. pruneway's
// batch run alone: too few records when a conversion converted none, or too few for the dupe
// finder; dupes found, when asked for, for a dupe finder that succeeded and found at least one
// group.
namespace exit_code {
constexpr int success = 0;
constexpr int failure = 1;
constexpr int usage_error = 2;
constexpr int export_failed = 3;
constexpr int too_few_records = 3;
constexpr int dupes_found = 4;
// pruneway --apply-plan and --undo-plan: some actions or restores were left out, each named.
constexpr int actions_skipped = 3;
} // namespace exit_code

// The one line that a run which may not go on says: that another run holds the directory,
// or why it cannot be locked. Empty while the lock is held.
std::string lock_refusal_line(const DirectoryLock& lock);
