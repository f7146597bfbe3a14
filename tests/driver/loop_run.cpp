/*
 * Runs the listing loop in a temporary directory and gathers what can be observed of it in a
 * LoopRun: the reports to the sink, the screen, the table, the remaining files and how it ended. A
 * run without workers serves as the reference that runs with workers must match. The reports come
 * from a sink wrapped round the display's own, so noting and showing happen in one pass. For a
 * small disk the loop runs in a child process, whose reports and screen return through files and
 * whose ending error returns as the exit code.
 */
#include "tests/driver/loop_run.h"

#include "frontend/driver/conversion_display.h"
#include "frontend/ui/text_window.h"
#include "tests/support/screen_text.h"
#include "tests/support/small_disk.h"
#include "tests/support/temporary_directory.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>

namespace {

// The table and the plain files of the working directory.
void note_what_is_left(LoopRun& run)
{
    run.table = read_file(table_file_name);
    run.files = list_plain_files();
    // Sorted so that two runs can be compared without regard to the order in which the files were
    // listed.
    std::sort(run.files.begin(), run.files.end());
}

// The display's sink, noting each report before the display shows it.
ListingLoopSink noting_sink(ListingLoopSink shown, Lines& reports, const HeaderStep& step)
{
    // The copy keeps the display's callbacks for whatever is not replaced below. The lambdas hold
    // their own copies of shown and step, since these parameters may be gone when the loop calls
    // them; reports is held by reference and must outlive the sink.
    ListingLoopSink sink = shown;
    sink.progress.header_read = [=, &reports](const CurrentDirectory& header,
                                              std::uint32_t size_bytes) {
        reports.push_back("header " + std::to_string(header.number) + " " + header.name + " " +
                          std::to_string(size_bytes));
        // The step is optional. It runs after the header is noted and before the display shows it,
        // while the listing is still being converted, so it can change files in the middle of a
        // run.
        if (step)
            step(header);
        shown.progress.header_read(header, size_bytes);
    };
    sink.progress.section_started = [=, &reports](const CurrentDirectory& section) {
        reports.push_back("section " + std::to_string(section.number) + " " + section.name);
        shown.progress.section_started(section);
    };
    sink.progress.malformed_record = [=, &reports] {
        reports.push_back("malformed");
        shown.progress.malformed_record();
    };
    sink.listing_finished = [=, &reports](const ListingEntry& entry) {
        reports.push_back("finished " + std::string(entry.name));
        shown.listing_finished(entry);
    };
    sink.listing_failed = [=, &reports](const ListingEntry& entry, const RunError& error) {
        reports.push_back("failed " + std::string(entry.name) + " " + std::to_string(error.number));
        shown.listing_failed(entry, error);
    };
    return sink;
}

// Runs the loop in the working directory into a new table, shown in the question window.
LoopRun run_loop(const RunOptions& options, const ConversionThreads& threads,
                 const HeaderStep& step)
{
    LoopRun run;
    // The console draws straight into run.screen, so the result holds the final screen without a
    // further copy.
    Console console{run.screen};
    set_question_window(console);
    ConversionDisplay display{console};
    ListingLoopSink sink = noting_sink(display_sink(display), run.reports, step);
    try {
        TableWriter writer = create_table();
        ListingLoopOutcome outcome = convert_listing_list(options, writer, sink, threads);
        // After an ending error the table is not finished and format_error keeps its default. A
        // RunError thrown while the table is created or finished lands in the catch below and is
        // recorded by its number in the same way.
        if (outcome.ending_error) {
            run.ending_error = outcome.ending_error->number;
        } else {
            run.format_error = outcome.format_error;
            finish_table(writer);
        }
    } catch (const RunError& error) {
        run.ending_error = error.number;
    }
    // Comes after the try block, so the writer is already destroyed when the table is read back,
    // on success and on error alike.
    note_what_is_left(run);
    return run;
}

std::string screen_dump(const TextScreen& screen)
{
    std::string rows;
    for (int row = 1; row <= screen_rows; ++row)
        rows += screen_text(screen, row) + "\n";
    return rows;
}

// Where two tables first differ, for a failure's message.
std::string first_difference(const std::string& expected, const std::string& actual)
{
    // The four-iterator form stops at the end of the shorter table: if 258 bytes are a prefix of
    // 300, the reported byte is 258.
    auto [at, unused] =
        std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end());
    return "sizes " + std::to_string(expected.size()) + " and " + std::to_string(actual.size()) +
           ", first difference at byte " + std::to_string(at - expected.begin());
}

// The screen and the reports of a run done in a child come back in files, which stay small.
constexpr const char* results_folder = "results";

// The results folder must already exist. One line is written per report, so a report must not
// contain a line break itself.
void keep_in_files(const LoopRun& run)
{
    std::string reports;
    for (const std::string& report : run.reports)
        reports += report + "\n";
    write_file("results/screen", std::string(run.screen.cells.begin(), run.screen.cells.end()));
    write_file("results/reports", reports);
}

// Brings back the reports and the screen only; the caller fills in the ending error, the table and
// the files, and format_error stays at its default.
LoopRun taken_from_files()
{
    LoopRun run;
    std::string cells = read_file("results/screen");
    std::copy(cells.begin(), cells.end(), run.screen.cells.begin());
    std::string reports = read_file("results/reports");
    // Takes the text up to each line break, so "a\nb\n" gives "a" and "b"; an unterminated rest
    // would be dropped.
    for (std::size_t start = 0, end; (end = reports.find('\n', start)) != std::string::npos;
         start = end + 1)
        run.reports.push_back(reports.substr(start, end - start));
    return run;
}

} // namespace

LoopRun run_in_a_fresh_directory(const ListingSet& set, const ConversionThreads& threads,
                                 const HeaderStep& step)
{
    // Must exist before set() is called, so that listings written under relative names land in it.
    // The result is complete before the directory is removed.
    TemporaryDirectory directory;
    return run_loop(set(), threads, step);
}

LoopRun run_on_a_small_disk(const ListingSet& set, const ConversionThreads& threads,
                            rlim_t file_size_limit_bytes)
{
    TemporaryDirectory directory;
    RunOptions options = set();
    mkdir(results_folder, 0755);
    // The child's LoopRun ends with the child, hence the files. An exit status carries 8 bits, so
    // the ending error has to fit in 0 to 255.
    int exit_code = exit_code_on_a_small_disk(file_size_limit_bytes, [&] {
        // Has to come before the loop: by default, a write past the file size limit raises a
        // signal that ends the process, and no RunError would be seen.
        report_oversized_writes_as_errors();
        LoopRun run = run_loop(options, threads, {});
        keep_in_files(run);
        return run.ending_error;
    });
    LoopRun run = taken_from_files();
    run.ending_error = exit_code;
    // The child worked in the same directory, so the parent can read the table and the files as
    // they were left there.
    note_what_is_left(run);
    return run;
}

void expect_the_same(const LoopRun& alone, const LoopRun& ahead)
{
    EXPECT_EQ(ahead.reports, alone.reports);
    // Compared with == inside EXPECT_TRUE, so a failure prints the first difference instead of two
    // whole binary tables.
    EXPECT_TRUE(ahead.table == alone.table) << first_difference(alone.table, ahead.table);
    EXPECT_TRUE(ahead.screen.cells == alone.screen.cells)
        << "without workers:\n"
        << screen_dump(alone.screen) << "with workers:\n"
        << screen_dump(ahead.screen);
    EXPECT_EQ(ahead.files, alone.files);
    EXPECT_EQ(ahead.format_error, alone.format_error);
    EXPECT_EQ(ahead.ending_error, alone.ending_error);
}

// The step is handed to the reference run and to each run with workers, so it must act the same
// way every time it is used.
void expect_the_same_with_workers(const ListingSet& set, const std::vector<ConversionThreads>& ways,
                                  const HeaderStep& step)
{
    LoopRun alone = run_in_a_fresh_directory(set, {0}, step);
    // Guards against two empty tables passing as equal. A failure here returns from this function,
    // not from the test that called it.
    ASSERT_GT(alone.table.size(), 258u) << "no records to compare";
    for (const ConversionThreads& threads : ways) {
        SCOPED_TRACE(way_of_dividing(threads));
        expect_the_same(alone, run_in_a_fresh_directory(set, threads, step));
    }
}

std::string way_of_dividing(const ConversionThreads& threads)
{
    return std::to_string(threads.workers) + " workers, parts of " +
           std::to_string(threads.part_bytes) + " bytes";
}

RunOptions options_of(NamingMode naming_mode, Lines listing_list, const HeaderLayout& layout,
                      DeleteListings delete_listings)
{
    RunOptions options;
    options.naming_mode = naming_mode;
    options.listing_list = std::move(listing_list);
    options.header_layout = layout;
    options.delete_listings = delete_listings;
    return options;
}

Lines dir_listings(int last, const char* prefix)
{
    Lines names;
    for (int number = 1; number <= last; ++number)
        names.push_back(prefix + std::to_string(number));
    return names;
}
