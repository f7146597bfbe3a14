/*
 * Checks how paths are taken apart and when two spellings name one place in the file system. The
 * tests on identities build real directories, links and files in a temporary working directory and
 * then use relative paths, so the TemporaryDirectory has to be declared before anything is
 * created.
 */
#include "platform/path_identity.h"

#include "tests/support/temporary_directory.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {
TEST(PathIdentity, PathsSplitIntoDirectoryAndName)
{
    struct Case {
        const char* path;
        const char* directory;
        const char* name;
    };
    const Case cases[] = {
        {"dupes.csv", ".", "dupes.csv"},
        {"out/dupes.csv", "out", "dupes.csv"},
        {"/srv/bbs/dupes.csv", "/srv/bbs", "dupes.csv"},
        {"/dupes.csv", "/", "dupes.csv"},
        {"../dupes.csv", "..", "dupes.csv"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(directory_of(c.path), c.directory) << c.path;
        EXPECT_EQ(file_name_of(c.path), c.name) << c.path;
    }
}

TEST(PathIdentity, OnePlaceHoweverItsPathIsSpelled)
{
    TemporaryDirectory directory;
    std::filesystem::create_directory("out");
    std::filesystem::create_directory_symlink("out", "linked");
    write_file("out/a.csv", "x");
    std::filesystem::create_hard_link("out/a.csv", "b.csv");
    struct Case {
        const char* first;
        const char* second;
        NameCase name_case;
        bool same;
    };
    const Case cases[] = {
        {"out/x.csv", "linked/x.csv", NameCase::significant, true},
        {"x.csv", "out/../x.csv", NameCase::significant, true},
        {"x.csv", "missing/../x.csv", NameCase::significant, true},
        {"out/a.csv", "b.csv", NameCase::significant, true},
        {"out/a.csv", "linked/A.CSV", NameCase::ignored, true},
        {"out/x.csv", "linked/X.csv", NameCase::significant, false},
        {"out/x.csv", "x.csv", NameCase::ignored, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            names_same_place(identity_of_path(c.first), identity_of_path(c.second), c.name_case),
            c.same)
            << c.first << " " << c.second;
    // The directory comes out absolute and free of links, even though x.csv itself does not exist.
    EXPECT_EQ(identity_of_path(directory.path() + "/out/x.csv").directory,
              std::filesystem::canonical("out").string());
}

TEST(PathIdentity, TheKindOfWhatStandsAtThePathWithOrWithoutItsLastLink)
{
    TemporaryDirectory directory;
    std::filesystem::create_directory("out");
    std::filesystem::create_symlink("out", "link");
    write_file("file", "x");
    EXPECT_EQ(identity_of_path("file").kind, NodeKind::regular_file);
    EXPECT_EQ(identity_of_path("out").kind, NodeKind::directory);
    // Without a second argument the link itself is reported; LastLink::followed reports the
    // directory it leads to.
    EXPECT_EQ(identity_of_path("link").kind, NodeKind::symbolic_link);
    EXPECT_EQ(identity_of_path("link", LastLink::followed).kind, NodeKind::directory);
    EXPECT_EQ(identity_of_path("/dev/null").kind, NodeKind::device);
    EXPECT_EQ(identity_of_path("missing").kind, NodeKind::none);
}
} // namespace
