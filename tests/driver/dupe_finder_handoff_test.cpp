#include "frontend/driver/dupe_finder_handoff.h"

#include "frontend/driver/main_driver.h"
#include "frontend/run_error.h"
#include "frontend/ui/text_window.h"
#include "platform/files.h"
#include "platform/shared_screen.h"
#include "tests/driver/stand_in.h"
#include "tests/support/screen_text.h"
#include "tests/support/temporary_directory.h"
#include "tests/support/unprivileged_step.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr unsigned read_only_program = 0555, writable_program = 0755;
// Appended to the stored copy, so that a test can tell which copy was kept.
constexpr const char* stored_copy_marker = "stored copy";

using Keys = std::vector<KeyCode>;
// Takes the default of a one-letter field.
const Keys take_default = {key::enter};
// Frees the one-letter field and types another letter.
Keys answer(char letter)
{
    // The field already holds its default letter, so that has to be erased before another can be
    // typed.
    return {key::backspace, letter, key::enter};
}

// Created at the first call and kept for the rest of the program. All tests here draw on the same
// screen, so the fixture has to blank it each time.
TextScreen& shared_screen()
{
    static TextScreen* screen = create_shared_screen();
    return *screen;
}

void place_stored_copy(unsigned permissions)
{
    place_stand_in(stored_finder_name, writable_program);
    write_file(stored_finder_name, read_file(stored_finder_name) + stored_copy_marker);
    std::filesystem::permissions(std::filesystem::path(stored_finder_name),
                                 static_cast<std::filesystem::perms>(permissions));
}

// Tells by the marker at the end of the file whether its contents came from the stored copy,
// whatever name it has now.
bool is_stored_copy(std::string_view name)
{
    return read_file(name).ends_with(stored_copy_marker);
}

// The question window starts on screen row 15, column 12; the hand-off writes from its row 3.
constexpr int first_text_row = 17, window_column = 12;

// Blanks the shared screen, opens the question window and gives each test its own directory,
// keyboard queue and result fields.
class DupeFinderHandoff : public ::testing::Test {
  protected:
    DupeFinderHandoff()
    {
        fill_with_blanks(shared_screen());
        set_question_window(console);
    }

    // Queues the keys of all answers in order. This has to be done before the hand-off, which
    // takes them as it asks its questions; a test can then check that the queue is empty.
    void type(std::initializer_list<Keys> answers)
    {
        for (const Keys& keys : answers)
            console.keyboard.typed.insert(console.keyboard.typed.end(), keys.begin(), keys.end());
    }

    // The number of the run-time error the hand-off raised, if any; the error itself stays in
    // raised, how the finder ended in finder_run.
    std::optional<int> hand_off()
    {
        try {
            // When the hand-off throws, this assignment does not happen and finder_run keeps its
            // earlier value, so read it only after hand_off has returned nothing.
            finder_run = hand_off_to_dupe_finder(console);
        } catch (const RunError& error) {
            raised = error;
            return error.number;
        }
        return std::nullopt;
    }

    std::string text_at(int row, int count = -1)
    {
        return screen_text(console.screen, row, window_column, count);
    }

    TemporaryDirectory directory;
    Console console{shared_screen()};
    FinderRun finder_run;
    std::optional<RunError> raised;
};

// Which copies exist before the run, and with which permissions; an empty value means there is no
// such file. The last two fields describe the stored file afterwards.
struct PresenceCase {
    const char* name;
    std::optional<unsigned> stored_permissions;
    std::optional<unsigned> runnable_permissions;
    unsigned stored_permissions_after;
    bool stored_copy_kept;
};

class FinderPresence : public DupeFinderHandoff,
                       public ::testing::WithParamInterface<PresenceCase> {};

// Covers each mix of stored and runnable copies. When both exist, the runnable one is run and
// kept, but it takes on the stored one's permissions: with 0555 stored and 0755 runnable, the file
// ends as 0555 without the marker. When only a runnable copy exists, it is stored as 0755 even if
// it was read-only.
TEST_P(FinderPresence, RunsTheFinderAndStoresItBackWithTheReadOnlyMarkAsItWas)
{
    const PresenceCase& presence = GetParam();
    if (presence.stored_permissions)
        place_stored_copy(*presence.stored_permissions);
    if (presence.runnable_permissions)
        place_stand_in(runnable_finder_name, *presence.runnable_permissions);
    type({take_default, take_default, take_default});

    ASSERT_EQ(hand_off(), std::nullopt);

    auto notes = stand_in_run_notes();
    // Three defaults run the finder with full names, which adds no letter, and with the printer
    // codes whose letter is "e".
    EXPECT_EQ(notes["tail"], "PW7e");
    EXPECT_EQ(notes["stored present"], "no");
    EXPECT_FALSE(file_exists(runnable_finder_name));
    ASSERT_TRUE(file_exists(stored_finder_name));
    EXPECT_EQ(permission_bits(stored_finder_name), presence.stored_permissions_after);
    EXPECT_EQ(is_stored_copy(stored_finder_name), presence.stored_copy_kept);
}

INSTANTIATE_TEST_SUITE_P(
    DupeFinderHandoff, FinderPresence,
    ::testing::Values(
        PresenceCase{"OnlyStoredReadOnly", read_only_program, {}, read_only_program, true},
        PresenceCase{"OnlyStoredWritable", writable_program, {}, writable_program, true},
        PresenceCase{"OnlyRunnable", {}, writable_program, writable_program, false},
        PresenceCase{"OnlyRunnableReadOnly", {}, read_only_program, writable_program, false},
        PresenceCase{"BothStoredReadOnly", read_only_program, writable_program, read_only_program,
                     false},
        PresenceCase{"BothStoredWritable", writable_program, writable_program, writable_program,
                     false}),
    [](const auto& test_case) { return test_case.param.name; });

TEST_F(DupeFinderHandoff, TheFindersTextsStayInsideTheBlueBoxAndItsIndexIsDeleted)
{
    place_stored_copy(writable_program);
    type({take_default, take_default, take_default});

    ASSERT_EQ(hand_off(), std::nullopt);

    EXPECT_EQ(stand_in_run_notes()["screen"], "yes");
    EXPECT_EQ(screen_text(console.screen, 17, 23, 27), "12 Suspects to BBS_DIRS.DUP");
    EXPECT_EQ(read_back_group_count(console.screen), 12);
    EXPECT_EQ(attribute_at(console.screen, 20, 30), attribute_of(15, 1));
    EXPECT_EQ(console.window, question_window);
    EXPECT_EQ(console.screen.cursor_row, 15);
    EXPECT_EQ(console.screen.cursor_column, 12);
    EXPECT_FALSE(file_exists(name_index_file_name));
}

// Files and directories that look like the finder but must not be taken for it.
struct NoCopyCase {
    const char* name;
    std::vector<const char*> hidden_files;
    std::vector<const char*> directories;
};

class NoCopyHere : public DupeFinderHandoff, public ::testing::WithParamInterface<NoCopyCase> {};

// The pairscan beside the test program is the installed one: with no table here it runs, takes
// the tail, and says so at the status position.
TEST_P(NoCopyHere, TheInstalledFinderRunsAsItStands)
{
    for (const char* name : GetParam().hidden_files)
        place_stand_in(name, writable_program);
    for (const char* name : GetParam().directories)
        std::filesystem::create_directory(name);
    type({take_default, take_default, take_default});

    ASSERT_EQ(hand_off(), std::nullopt);

    EXPECT_EQ(screen_text(console.screen, 17, 23, 25), "Nothing here to process!!");
    EXPECT_EQ(finder_run.outcome, FinderOutcome::succeeded);
    EXPECT_TRUE(console.keyboard.typed.empty());
    EXPECT_TRUE(stand_in_run_notes().empty());
    // Checks for regular files and not for mere existence, because in one case directories of
    // these very names are there and stay there.
    for (std::string_view name : {stored_finder_name, runnable_finder_name})
        EXPECT_FALSE(std::filesystem::is_regular_file(std::filesystem::path(name))) << name;
    for (const char* name : GetParam().hidden_files)
        EXPECT_EQ(permission_bits(name), writable_program) << name;
}

INSTANTIATE_TEST_SUITE_P(
    DupeFinderHandoff, NoCopyHere,
    ::testing::Values(NoCopyCase{"None", {}, {}},
                      NoCopyCase{"OnlyHiddenCopies", {".pairscan.ovl", ".pairscan.exe"}, {}},
                      NoCopyCase{
                          "OnlyDirectoriesOfThoseNames", {}, {"pairscan.ovl", "pairscan.exe"}}),
    [](const auto& test_case) { return test_case.param.name; });

class AnswerNo : public DupeFinderHandoff, public ::testing::WithParamInterface<char> {};

// After a no the finder is left under its runnable name, writable even though it was stored
// read-only, ready to be started by hand. The old index is deleted only when the finder runs. One
// answer is enough, since no more questions follow.
TEST_P(AnswerNo, LeavesTheFinderReadyAndAnOldIndexInPlace)
{
    place_stored_copy(read_only_program);
    write_file(name_index_file_name, "old index");
    type({answer(GetParam())});

    ASSERT_EQ(hand_off(), std::nullopt);

    // The question takes 31 columns, and the letter typed stands in the 32nd, in place of the
    // default and in the case it was typed.
    EXPECT_EQ(text_at(first_text_row, 32),
              std::string("Run the DUPE finder now (y/n)? ") + GetParam());
    EXPECT_TRUE(console.keyboard.typed.empty());
    EXPECT_TRUE(stand_in_run_notes().empty());
    EXPECT_FALSE(file_exists(stored_finder_name));
    EXPECT_EQ(permission_bits(runnable_finder_name), writable_program);
    EXPECT_EQ(read_file(name_index_file_name), "old index");
}

INSTANTIATE_TEST_SUITE_P(DupeFinderHandoff, AnswerNo, ::testing::Values('n', 'N'),
                         [](const auto& test_case) { return std::string(1, test_case.param); });

// The answers to the two questions after the first, and the argument they must give.
struct CommandCase {
    Keys match_mode;
    Keys printer_codes;
    const char* command_tail;
};

class CommandForms : public DupeFinderHandoff, public ::testing::WithParamInterface<CommandCase> {};

// The argument is "PW7", then "s" for short names, then "e" or "l" for the printer codes. Full
// names and no codes add nothing. Capital answers give small letters, so 'S' and 'e' make "PW7se".
TEST_P(CommandForms, TheTailIsTheTokenAndTheOptionLetters)
{
    place_stored_copy(writable_program);
    type({answer('y'), GetParam().match_mode, GetParam().printer_codes});

    ASSERT_EQ(hand_off(), std::nullopt);

    auto notes = stand_in_run_notes();
    // The letters are joined into one argument and not passed separately.
    EXPECT_EQ(notes["arguments"], "1");
    EXPECT_EQ(notes["tail"], GetParam().command_tail);
}

INSTANTIATE_TEST_SUITE_P(DupeFinderHandoff, CommandForms,
                         ::testing::Values(CommandCase{take_default, answer('n'), "PW7"},
                                           CommandCase{answer('s'), answer('N'), "PW7s"},
                                           CommandCase{answer('f'), take_default, "PW7e"},
                                           CommandCase{take_default, answer('l'), "PW7l"},
                                           CommandCase{answer('S'), answer('e'), "PW7se"},
                                           CommandCase{answer('s'), answer('L'), "PW7sl"}),
                         [](const auto& test_case) {
                             // The argument doubles as the name of the test, so the cases need
                             // different ones made of letters and digits only.
                             return std::string(test_case.param.command_tail);
                         });

// Mode 0644 has no execute permission for anyone, so starting the file fails with EACCES even for
// root. The finder is moved back before the error is raised, which is why the error names the
// stored file, where the user will find it, and not the runnable name.
TEST_F(DupeFinderHandoff, AFinderThatCannotBeStartedIsStoredBackAndNamedWithTheReason)
{
    place_stored_copy(0644);
    type({take_default, take_default, take_default});

    EXPECT_EQ(hand_off(), error_number::file_access_error);

    EXPECT_TRUE(stand_in_run_notes().empty());
    EXPECT_EQ(raised->file_name, stored_finder_name);
    EXPECT_EQ(raised->system_error, EACCES);
    EXPECT_FALSE(file_exists(runnable_finder_name));
    EXPECT_EQ(permission_bits(stored_finder_name), 0644u);
    EXPECT_TRUE(is_stored_copy(stored_finder_name));
    // The handler's lines go inside the box, not over its frame.
    EXPECT_EQ(console.window, question_window);
}

struct EndCase {
    const char* name;
    const char* exit_status;
    FinderOutcome outcome;
};

class FinderEnd : public DupeFinderHandoff, public ::testing::WithParamInterface<EndCase> {};

// An exit status other than 0 counts as a failure of the finder but raises no error, and the file
// goes back under its stored name, read-only again, in each case.
TEST_P(FinderEnd, IsNotedAndTheFinderIsStoredBack)
{
    place_stored_copy(read_only_program);
    write_file("stand_in_exit_status", GetParam().exit_status);
    type({take_default, take_default, take_default});

    ASSERT_EQ(hand_off(), std::nullopt);

    EXPECT_EQ(finder_run.outcome, GetParam().outcome);
    EXPECT_EQ(permission_bits(stored_finder_name), read_only_program);
    EXPECT_FALSE(file_exists(runnable_finder_name));
}

INSTANTIATE_TEST_SUITE_P(DupeFinderHandoff, FinderEnd,
                         ::testing::Values(EndCase{"StatusZero", "0", FinderOutcome::succeeded},
                                           EndCase{"StatusOne", "1", FinderOutcome::failed},
                                           EndCase{"StatusOfAnotherByte", "255",
                                                   FinderOutcome::failed}),
                         [](const auto& test_case) { return test_case.param.name; });

TEST_F(DupeFinderHandoff, ASignalWhileTheFinderRunsEndsItAndTheFinderIsStoredBackFirst)
{
    place_stored_copy(read_only_program);
    write_file("stand_in_signals_parent", "");
    type({take_default, take_default, take_default});

    ASSERT_EQ(hand_off(), std::nullopt);

    EXPECT_EQ(finder_run.outcome, FinderOutcome::interrupted);
    EXPECT_EQ(finder_run.interrupting_signal, SIGTERM);
    // Signal 0 is not delivered and only asks whether the process exists. An ended child still
    // counts as existing until its parent has waited for it, so this also checks that the hand-off
    // did so.
    EXPECT_NE(kill(std::stoi(stand_in_run_notes()["pid"]), 0), 0) << "the finder is gone";
    EXPECT_EQ(permission_bits(stored_finder_name), read_only_program);
    EXPECT_FALSE(file_exists(runnable_finder_name));
    EXPECT_FALSE(file_exists(name_index_file_name));
}

// Changing permissions through a link would change the file it points to, so the hand-off refuses
// a link under either name. This is a failed outcome with two lines of text, not a run-time error.
// Link and target must both be as they were.
TEST_F(DupeFinderHandoff, AFinderThatIsASymbolicLinkIsRefusedAndItsTargetKeepsItsMark)
{
    for (std::string_view name : {stored_finder_name, runnable_finder_name}) {
        SCOPED_TRACE(std::string(name));
        place_stand_in("finder", read_only_program);
        std::filesystem::create_symlink("finder", std::filesystem::path(name));
        type({take_default});

        ASSERT_EQ(hand_off(), std::nullopt);

        EXPECT_EQ(finder_run.outcome, FinderOutcome::failed);
        EXPECT_EQ(text_at(first_text_row, 32), upper_case_name(name) + " is a symbolic link.");
        EXPECT_EQ(text_at(first_text_row + 1, 44), "The suspicious file list cannot be prepared.");
        EXPECT_EQ(permission_bits("finder"), read_only_program);
        EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::path(name)));
        EXPECT_TRUE(stand_in_run_notes().empty());
        // Removes the link and not the file it points to, so that the next pass tests the other
        // name alone.
        std::filesystem::remove(std::filesystem::path(name));
        // The refusal stands on the row where the first question would be, so the queued key may
        // not have been taken. Clearing the queue and setting the window anew gives the second
        // pass the same start as the first.
        console.keyboard.typed.clear();
        set_question_window(console);
    }
}

// The rows of the screen that show the text.
int rows_showing(const TextScreen& screen, std::string_view text)
{
    // Counts rows and not occurrences: a row that shows the text twice counts once.
    int rows = 0;
    for (int row = 1; row <= screen_rows; ++row)
        rows += screen_text(screen, row).find(text) != std::string::npos ? 1 : 0;
    return rows;
}

// The mode of the directory and the copies in it, all laid out by root. An empty permission value
// means there is no such file.
struct OtherOwnerCase {
    const char* name;
    unsigned directory_mode;
    std::optional<unsigned> stored_permissions;
    std::optional<unsigned> runnable_permissions;
    const char* unchanged_line; // empty when every change could be made
};

class AnotherUsersFinder : public DupeFinderHandoff,
                           public ::testing::WithParamInterface<OtherOwnerCase> {};

// Root lays out the finder, nobody runs the hand-off: the finder runs all the same, and ends
// as root left it, stored back or never changed; what nobody may not change is said in one
// line on the shared screen.
TEST_P(AnotherUsersFinder, RunsAndEndsAsItWas)
{
    // The files must belong to someone other than the user of the hand-off, and only root can
    // arrange that and then give up its rights for one step.
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can lay out a finder of another user";
    const OtherOwnerCase& owner = GetParam();
    const std::pair<std::string_view, std::optional<unsigned>> copies[] = {
        {stored_finder_name, owner.stored_permissions},
        {runnable_finder_name, owner.runnable_permissions}};
    for (auto [name, permissions] : copies)
        if (permissions)
            place_stand_in(name, *permissions);
    // Set after the copies are in place. With 0777 another user may rename the files here but not
    // change their permissions; the sticky bit in 01777 also keeps that user from renaming or
    // deleting files he does not own.
    chmod(".", owner.directory_mode);
    type({take_default, take_default, take_default});

    // The step hands its result back as a string, so the outcome is turned into its number and an
    // error into its text. Either way a failed comparison shows what happened.
    std::string outcome = as_unprivileged_user([&] {
        std::optional<int> error = hand_off();
        return error ? failed_file_text(*raised)
                     : "outcome " + std::to_string(static_cast<int>(finder_run.outcome));
    });

    EXPECT_EQ(outcome, "outcome 1");
    EXPECT_EQ(stand_in_run_notes()["tail"], "PW7e");
    std::string_view line = owner.unchanged_line;
    // Counts refusals of any kind first, so that a second message fails the test even when the
    // expected line is there. With both copies in a sticky directory, still only one line may
    // appear.
    EXPECT_EQ(rows_showing(console.screen, ": Operation not permitted"), line.empty() ? 0 : 1);
    if (!line.empty()) {
        EXPECT_EQ(rows_showing(console.screen, line), 1);
    }
    // The permissions from the layout serve as the expected end state too: a copy that was there
    // is there unchanged, and a name that was free is free again.
    for (auto [name, permissions] : copies) {
        SCOPED_TRACE(std::string(name));
        ASSERT_EQ(file_exists(name), permissions.has_value());
        if (permissions) {
            EXPECT_EQ(permission_bits(name), *permissions);
        }
    }
}

// A read-only file in an open directory can be moved but not made writable, so only its mark is
// reported. In a sticky directory the move itself is refused, and the file is run where it lies.
INSTANTIATE_TEST_SUITE_P(
    DupeFinderHandoff, AnotherUsersFinder,
    ::testing::Values(OtherOwnerCase{"StoredWritable", 0777, writable_program, {}, ""},
                      OtherOwnerCase{"StoredReadOnly",
                                     0777,
                                     read_only_program,
                                     {},
                                     "PAIRSCAN.OVL mark unchanged: Operation not permitted"},
                      OtherOwnerCase{"StoredInAStickyDirectory",
                                     01777,
                                     writable_program,
                                     {},
                                     "PAIRSCAN.OVL left in place: Operation not permitted"},
                      OtherOwnerCase{"RunnableReadOnly",
                                     0777,
                                     {},
                                     read_only_program,
                                     "PAIRSCAN.EXE mark unchanged: Operation not permitted"},
                      OtherOwnerCase{"BothInAStickyDirectory", 01777, writable_program,
                                     writable_program,
                                     "PAIRSCAN.OVL left in place: Operation not permitted"}),
    [](const auto& test_case) { return test_case.param.name; });

TEST_F(DupeFinderHandoff, AStoredNameTakenWhileTheFinderRanIsAFileAccessError)
{
    place_stored_copy(writable_program);
    write_file("stand_in_stores_itself", "");
    type({take_default, take_default, take_default});

    EXPECT_EQ(hand_off(), error_number::file_access_error);
    EXPECT_FALSE(file_exists(name_index_file_name));
    EXPECT_TRUE(file_exists(runnable_finder_name));
}

// A text, the screen column it begins in and the count that must be read from it.
struct ReadBackCase {
    const char* status_text;
    int column;
    std::int32_t group_count;
};

// The count is read from row 17, from column 23 on. Blanks before it are passed over, so "7
// Suspects" in column 26 gives 7. One sign is taken and reading stops at the first character that
// is no digit: "-3x" gives -3, while "+-5" and a text without a number give 0. The largest case is
// the highest 32-bit signed number.
TEST(ReadBackGroupCount, TakesTheNumberTheStatusTextBeginsWith)
{
    const ReadBackCase cases[] = {
        {"0 Suspects to BBS_DIRS.DUP", 23, 0},
        {"12 Suspects to BBS_DIRS.DUP", 23, 12},
        {"12345 Suspects to BBS_DIRS.DUP", 23, 12345},
        {"123456 Suspects to BBS_DIRS.DUP", 23, 123456},
        {"2147483647 Suspects to BBS_DIRS.DUP", 23, 2147483647},
        {"Nothing here to process!!", 23, 0},
        {"", 23, 0},
        {"7 Suspects", 26, 7},
        {"-3x", 23, -3},
        {"+5", 23, 5},
        {"+-5", 23, 0},
        {"123", 78, 123},
    };
    for (const ReadBackCase& read_back : cases) {
        SCOPED_TRACE(read_back.status_text);
        TextScreen screen;
        fill_with_blanks(screen);
        std::string_view text = read_back.status_text;
        for (std::size_t index = 0; index < text.size(); ++index)
            put_cell(screen, 17, read_back.column + static_cast<int>(index),
                     static_cast<std::uint8_t>(text[index]), 0x1f);
        // Digits on the next row do not continue the count.
        put_cell(screen, 18, 1, '9', 0x1f);
        // In the case that starts in column 78 the digits run up to column 80, the end of the row,
        // with a 9 at the start of the next. The result must be 123 and not 1239.
        EXPECT_EQ(read_back_group_count(screen), read_back.group_count);
    }
}

} // namespace
