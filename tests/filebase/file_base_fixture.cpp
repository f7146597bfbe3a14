/*
 * Provides what the file base tests share: records cut out of table record images, repeatable file
 * contents, maps read from text, and a way to run a check without root's rights. Paths are
 * relative to the current directory, so a test needs its temporary directory before it calls these
 * functions. A directory or map that cannot be set up throws, which keeps a test from going on
 * with half a file base.
 */
#include "tests/filebase/file_base_fixture.h"

#include "common/table_layout.h"
#include "tests/support/temporary_directory.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

namespace {
constexpr uid_t nobody_user = 65534;
constexpr gid_t nogroup_group = 65534;

std::string padded(std::string text, std::size_t width)
{
    text.resize(width, ' ');
    return text;
}

std::string right_aligned(const std::string& text, std::size_t width)
{
    // The minimum keeps the unsigned subtraction from wrapping. Text longer than the width gets no
    // blanks and loses its end.
    return std::string(width - std::min(width, text.size()), ' ') + text.substr(0, width);
}

std::string record_image(const TestListing& listing)
{
    std::size_t dot = listing.name.find('.');
    std::string filename = listing.name.substr(0, dot);
    std::string ext = dot == std::string::npos ? "" : listing.name.substr(dot + 1);
    // The parts must stand at the positions that directory_fields gives, since field_named cuts
    // them out again. GOOD.ZIP splits at its first dot into GOOD with four blanks and ZIP.
    return " " + padded(filename, 8) + padded(ext, 3) +
           right_aligned(std::to_string(listing.area_number), 3) + padded(listing.area_name, 10) +
           right_aligned(listing.size, 8) + "19931231" + padded("A file", 40);
}

std::string_view field_named(const std::string& image, std::string_view name)
{
    for (const TableField& field : directory_fields)
        if (field.name == name)
            return std::string_view(image).substr(field.position, field.length);
    throw std::logic_error("no such field");
}

void drop_to_nobody()
{
    if (geteuid() != 0)
        return;
    // The groups go first and the user last, since after setuid the process may no longer change
    // its groups.
    if (setgroups(0, nullptr) != 0 || setgid(nogroup_group) != 0 || setuid(nobody_user) != 0)
        _exit(126);
}
} // namespace

ListedRecords::ListedRecords(const std::vector<TestListing>& listings)
{
    // The views from field_named point into these strings; with room for all of them reserved,
    // none is moved when later ones are added.
    images_.reserve(listings.size());
    for (const TestListing& listing : listings) {
        const std::string& image = images_.emplace_back(record_image(listing));
        records_.push_back({field_named(image, "FILENAME"), field_named(image, "EXT"),
                            field_named(image, "DNO"), field_named(image, "DIRECTORY"),
                            field_named(image, "SIZE")});
    }
}

// The same seed gives the same bytes, and a smaller size gives the beginning of a larger one.
std::string pseudo_random_bytes(std::uint64_t seed, std::size_t size)
{
    std::string bytes(size, '\0');
    std::uint64_t state = seed * 0x9E3779B97F4A7C15u + 1;
    for (char& byte : bytes) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        byte = static_cast<char>(state >> 56);
    }
    return bytes;
}

void make_directory(const std::string& path)
{
    if (mkdir(path.c_str(), 0755) != 0)
        throw std::runtime_error("cannot make the directory " + path);
}

AreaMap area_map_of(const std::string& text)
{
    write_file("areas.txt", text);
    // With the base "." a directory up in the map comes out as "./up", as the tests expect it.
    AreaMapReading reading = read_area_map("areas.txt", ".");
    if (!reading.problem.empty())
        throw std::runtime_error(reading.problem);
    return reading.map;
}

std::vector<std::string> finding_lines(const DiskCheck& check, const AreaMap& map)
{
    std::vector<std::string> lines;
    for (FindingClass finding_class : finding_classes)
        for (const Finding& finding : findings_of_class(check, finding_class))
            lines.push_back(std::string(finding_class_name(finding_class)) + " " +
                            area_key_text(map.areas[finding.area].key) +
                            (finding.name.empty() ? "" : " " + finding.name));
    return lines;
}

// Runs body in a child process, so that giving up root does not affect the tests that follow. Only
// the returned text comes back: variables that body changes and test failures it records stay in
// the child.
std::string output_as_nobody(const std::function<std::string()>& body)
{
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0)
        throw std::runtime_error("cannot make a pipe");
    pid_t child = fork();
    if (child == 0) {
        close(pipe_ends[0]);
        drop_to_nobody();
        std::string output = body();
        bool written = write(pipe_ends[1], output.data(), output.size()) ==
                       static_cast<ssize_t>(output.size());
        // _exit runs no destructors, so the child does not clean up what the parent still uses.
        _exit(written ? 0 : 125);
    }
    // With its own write end open, the parent would never see the end of the pipe.
    close(pipe_ends[1]);
    std::string output;
    char block[4096];
    for (ssize_t count; (count = read(pipe_ends[0], block, sizeof block)) > 0;)
        output.append(block, static_cast<std::size_t>(count));
    close(pipe_ends[0]);
    int status = 0;
    // Waiting comes after reading, since a child with more output than the pipe holds blocks until
    // someone reads it.
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("the child run as nobody failed");
    return output;
}
