/*
 * Checks that export options survive the trip from pruneway to pairscan. Options are taken one by
 * one into an ExportOptions, export_arguments turns that into arguments of the form name=value,
 * and reading these back must give the same files and keep rule. The last test covers the helper
 * that words a list of choices.
 */
#include "common/pass_on_options.h"

#include <gtest/gtest.h>

#include <utility>

namespace {
// The options taken as pruneway takes them: each by its entry, with its value.
ExportOptions taken(const std::vector<std::pair<std::string_view, std::string_view>>& options)
{
    ExportOptions exports;
    for (const auto& [name, value] : options) {
        const PassOnOption* option = pass_on_option_named(name);
        // An expectation does not end the function, and an assertion cannot be used where a value
        // is returned, so the pointer is tested again before it is dereferenced.
        EXPECT_NE(option, nullptr) << name;
        if (option != nullptr) {
            EXPECT_EQ(take_pass_on_option(*option, value, exports), "") << name;
        }
    }
    return exports;
}

// The exports that the arguments ask for, read back as pairscan reads them.
ExportOptions read_back(const std::vector<std::string>& arguments)
{
    std::vector<std::pair<std::string_view, std::string_view>> options;
    for (std::string_view argument : arguments) {
        // Only the first equals sign separates, so --csv=a=b.csv gives the value a=b.csv. If there
        // is none, equals + 1 wraps round to 0 and both parts become the whole argument, which
        // fails the expectation without a throw.
        std::size_t equals = argument.find('=');
        EXPECT_NE(equals, std::string_view::npos) << argument;
        options.emplace_back(argument.substr(0, equals), argument.substr(equals + 1));
    }
    return taken(options);
}

TEST(ExportArguments, ReadBackTheyAskForTheSameFilesAndRule)
{
    for (KeepRule rule : {KeepRule::newest, KeepRule::largest, KeepRule::first_area}) {
        // Values that careless joining or splitting would spoil: one with a space, one with an
        // equals sign and an absolute path.
        ExportOptions exports = taken({{"--text", "out/dupes file.txt"},
                                       {"--csv", "a=b.csv"},
                                       {"--json", "/srv/dupes.json"},
                                       {"--keep", keep_rule_name(rule)}});
        ExportOptions again = read_back(export_arguments(exports));
        // Asserted, because the loop below indexes both lists up to 2.
        ASSERT_EQ(again.files.size(), 3u);
        for (std::size_t index = 0; index < 3; ++index) {
            EXPECT_EQ(again.files[index].format, exports.files[index].format);
            EXPECT_EQ(again.files[index].path, exports.files[index].path);
        }
        EXPECT_EQ(again.keep_rule, rule);
    }
}

TEST(ExportArguments, NoExportAsksForNothing)
{
    // The rule is set directly and not taken as an option, so it is not passed on by itself; in
    // the cases below a --keep that was given is.
    EXPECT_TRUE(export_arguments({{}, KeepRule::largest}).empty());
}

struct PassedCase {
    std::vector<std::pair<std::string_view, std::string_view>> options;
    std::vector<std::string> arguments;
};

// Each option goes on with the value as it was given, in the order given, and the keep rule
// at its default when it was not given.
TEST(ExportArguments, TheOptionsGoOnAsTheyWereGiven)
{
    // A repeated --csv is passed on twice, not merged, and the default rule comes last. With no
    // options at all not even the default is added.
    const PassedCase cases[] = {
        {{{"--csv", "BBS_DUPES.CSV"}}, {"--csv=BBS_DUPES.CSV", "--keep=newest"}},
        {{{"--keep", "largest"}, {"--json", "./a b.json"}},
         {"--keep=largest", "--json=./a b.json"}},
        {{{"--csv", "old.csv"}, {"--text", "t"}, {"--csv", "new.csv"}},
         {"--csv=old.csv", "--text=t", "--csv=new.csv", "--keep=newest"}},
        {{{"--keep", "first-area"}}, {"--keep=first-area"}},
        {{}, {}},
    };
    for (const PassedCase& passed : cases) {
        ExportOptions exports = taken(passed.options);
        EXPECT_EQ(export_arguments(exports), passed.arguments);
        // Arguments with the added default must read back to the same rule as the options that
        // lacked it.
        ExportOptions again = read_back(export_arguments(exports));
        ASSERT_EQ(again.files.size(), exports.files.size());
        for (std::size_t index = 0; index < exports.files.size(); ++index)
            EXPECT_EQ(again.files[index].path, exports.files[index].path);
        EXPECT_EQ(again.keep_rule, exports.keep_rule);
    }
}

TEST(ChoiceText, NamesTheWordsAsAChoiceWithTheMarkedOneMarked)
{
    constexpr std::string_view words[] = {"newest", "largest", "first-area"};
    EXPECT_EQ(choice_text(words), "newest, largest or first-area");
    // The mark follows its word directly, before the comma or the "or" that joins the next one.
    EXPECT_EQ(choice_text(words, "largest", " (!)"), "newest, largest (!) or first-area");
    // One word has no joint and two have no comma, so both short lists are tried apart from the
    // full one.
    EXPECT_EQ(choice_text(std::span(words).first(1)), "newest");
    EXPECT_EQ(choice_text(std::span(words).first(2)), "newest or largest");
}
} // namespace
