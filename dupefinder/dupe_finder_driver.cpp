#include "dupefinder/dupe_finder_driver.h"

#include "common/program_contract.h"
#include "dupefinder/command_tail.h"
#include "dupefinder/disk_context.h"
#include "dupefinder/export_files.h"
#include "dupefinder/interruption_guard.h"
#include "dupefinder/name_index.h"
#include "dupefinder/suspect_report.h"
#include "dupefinder/suspect_scan.h"
#include "platform/files.h"
#include "platform/processor_cores.h"

#include <new>
#include <string>
#include <utility>
#include <vector>

namespace {
// The error line and, for a failed system call, the file and the system's reason below it.
int end_with_fatal_error(StatusDisplay& display, const DupeFinderSetup& setup, FatalError error,
                         int system_error = 0)
{
    show_error_line(display, fatal_error_line(error), setup.message_descriptor);
    if (system_error != 0)
        show_error_line(display, failed_file_line(error, system_error), setup.message_descriptor);
    return exit_code::failure;
}

void delete_name_index()
{
    if (find_plain_file(name_index_file_name))
        delete_file(name_index_file_name);
}

// The checks before any work (the access token, a table to process, enough disk space);
// false when the run is refused.
bool passes_checks(std::string_view command_tail, StatusDisplay& display,
                   const DupeFinderSetup& setup)
{
    if (!holds_access_token(command_tail)) {
        show_line_at_cursor(display, "This program requires Pruneway.");
        return false;
    }
    if (!find_plain_file(table_dos_name)) {
        show_status_text(display, "Nothing here to process!!");
        return false;
    }
    std::uint64_t table_bytes = file_size(table_dos_name).value_or(0);
    if (!enough_disk_space(table_bytes, setup.free_bytes_on_drive())) {
        show_status_text(display, "Not enough disk space for processing!!");
        return false;
    }
    return true;
}

// The report over the table in name order, its groups kept for the exports; the report's
// fatal error when a block failed, or the table's when it changed before the report was whole.
FatalError write_suspects(SuspectReport& report, const BoundTable& table, NameIndex index,
                          const FinderOptions& options, StatusDisplay& display,
                          const CalendarDate& today, DupeGroups& groups)
{
    write_report_header(report, options.printer_codes, today);
    show_status_text(display, "Suspect: ");
    scan_for_suspects(table, std::move(index), options.match_mode, report, groups, display,
                      usable_processor_cores());
    if (!is_table_unchanged(table, table_dos_name))
        return FatalError::table_changed;
    if (!finish_report(report, options.printer_codes))
        return FatalError::report_not_written;
    return FatalError::none;
}

// The report while it has its temporary name: a signal deletes it.
std::optional<SuspectReport> create_guarded_report()
{
    std::optional<SuspectReport> report = create_report();
    if (report)
        delete_on_interruption(report->file.temporary_path);
    return report;
}

// What a run has to say once its status output is finished.
struct RunEnd {
    int exit_code = 0;
    std::vector<std::string> export_failures{};
    bool messages_written = true; // every line that named a finished export
};

// After a failure that comes when the report or the exports may already be in place: none of
// this run's files stays, whole or not, nor the index.
void remove_files_of_the_run(const DupeFinderSetup& setup)
{
    delete_unfinished_files();
    remove_old_reports();
    remove_old_exports(setup.exports);
}

// The check of the table against the disk when an area map was given, its notices on the
// message descriptor.
std::optional<DiskContext> check_disk(const BoundTable& table, const DupeFinderSetup& setup,
                                      bool& messages_written)
{
    if (!setup.area_map)
        return std::nullopt;
    std::optional<DiskContext> disk =
        check_table_on_disk(table, *setup.area_map, usable_processor_cores());
    for (const std::string& notice : disk->check.notices)
        messages_written = write_message(setup.message_descriptor, notice) && messages_written;
    return disk;
}

// The exports from the report's groups, while the table is still bound. A table that changed
// meanwhile takes the report and the exports with it: they may hold what it never held.
RunEnd write_exports_of(const DupeGroups& groups, const BoundTable& table,
                        const FinderOptions& options, const DupeFinderSetup& setup,
                        StatusDisplay& display)
{
    bool messages_written = true;
    FinishedExportNotice notice;
    if (setup.finished_exports == FinishedExports::named)
        notice = [&](std::string_view line) {
            messages_written = write_message(setup.message_descriptor, line) && messages_written;
        };
    std::optional<DiskContext> disk = check_disk(table, setup, messages_written);
    std::vector<std::string> failures =
        write_exports(setup.exports,
                      {table, groups, options.match_mode, setup.today, usable_processor_cores(),
                       disk ? &*disk : nullptr, setup.command_line},
                      notice);
    if (!is_table_unchanged(table, table_dos_name)) {
        remove_files_of_the_run(setup);
        return {end_with_fatal_error(display, setup, FatalError::table_changed)};
    }
    return {failures.empty() ? exit_code::success : exit_code::export_failed, std::move(failures),
            messages_written};
}

// From the name index to the report, its group count and the exports.
RunEnd find_suspects(const FinderOptions& options, StatusDisplay& display,
                     const DupeFinderSetup& setup)
{
    hide_cursor(display);
    set_status_attribute(display, status_attribute);
    DupeGroups groups;
    show_status_text(display, "Indexing....");
    BoundTable table;
    if (FatalError error = load_table(table_dos_name, table); error != FatalError::none)
        return {end_with_fatal_error(display, setup, error)};
    NameIndex index = build_name_index(table);
    if (int reason = write_name_index(index); reason != 0) {
        delete_name_index();
        return {end_with_fatal_error(display, setup, FatalError::index_not_written, reason)};
    }
    std::optional<SuspectReport> report = create_guarded_report();
    if (!report) {
        show_status_text(display, "File open error - quitting.");
        return {};
    }
    FatalError error =
        write_suspects(*report, table, std::move(index), options, display, setup.today, groups);
    if (error != FatalError::none) {
        delete_unfinished_files();
        return {end_with_fatal_error(display, setup, error, report->file.error_number)};
    }
    delete_on_interruption({});
    show_status_text(display, group_count_text(static_cast<std::int64_t>(group_count(groups))));
    RunEnd end = write_exports_of(groups, table, options, setup, display);
    table = BoundTable{};
    delete_name_index();
    return end;
}

// The fatal error that an exception stands for, on this thread or carried from a worker's.
FatalError fatal_error_of(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        return FatalError::out_of_memory;
    } catch (...) {
        return FatalError::unexpected_failure;
    }
}

// The steps from the name index on; an exception ends them with its fatal error, and no file
// of theirs stays.
RunEnd find_suspects_to_an_end(const FinderOptions& options, StatusDisplay& display,
                               const DupeFinderSetup& setup)
{
    try {
        return find_suspects(options, display, setup);
    } catch (...) {
        remove_files_of_the_run(setup);
        return {end_with_fatal_error(display, setup, fatal_error_of(std::current_exception()))};
    }
}

RunEnd run_steps(std::string_view command_tail, StatusDisplay& display,
                 const DupeFinderSetup& setup)
{
    if (!passes_checks(command_tail, display, setup))
        return {};
    // Held to the end; started by the front end, the run takes over the front end's lock.
    DirectoryLock lock(lock_file_name);
    if (lock.outcome() != LockOutcome::held) {
        show_error_line(display, lock_refusal_line(lock), setup.message_descriptor);
        return {exit_code::failure};
    }
    // After any failure from here on there is no report at all, never a part of one, and no
    // export of an earlier run.
    remove_old_reports();
    remove_old_exports(setup.exports);
    return find_suspects_to_an_end(finder_options_from_tail(command_tail), display, setup);
}
} // namespace

bool enough_disk_space(std::uint64_t table_bytes, std::uint64_t free_bytes)
{
    return static_cast<double>(free_bytes) >= static_cast<double>(table_bytes) * 0.3;
}

int run_dupe_finder(std::string_view command_tail, StatusDisplay& display,
                    const DupeFinderSetup& setup)
{
    RunEnd end = run_steps(command_tail, display, setup);
    finish_status_output(display);
    bool messages_written = end.messages_written;
    for (const std::string& failure : end.export_failures)
        messages_written = write_message(setup.message_descriptor, failure) && messages_written;
    // Texts that did not reach their stream make the run a failure, whatever it did.
    if (display.output_error != 0) {
        write_message(setup.message_descriptor,
                      "standard output: " + file_error_text(display.output_error));
        return exit_code::failure;
    }
    return messages_written ? end.exit_code : exit_code::failure;
}
