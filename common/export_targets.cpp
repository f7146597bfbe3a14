#include "common/export_targets.h"

#include "common/program_contract.h"
#include "platform/files.h"
#include "platform/path_identity.h"

#include <algorithm>

namespace {
// A file that the run uses or runs, and how a message names it.
struct RunFile {
    PathIdentity identity;
    std::string shown_name;
    NameCase name_case;
};

// The files of the working directory that the runs themselves read or write: the table and
// its backup, the report, the index, the lock and the dupe finder's program file.
constexpr std::string_view own_file_names[] = {
    table_dos_name,         report_file_name,   name_index_file_name, lock_file_name,
    backup_table_file_name, stored_finder_name, runnable_finder_name};

// The programs installed side by side, beside the one that runs.
constexpr std::string_view program_names[] = {"pruneway", installed_finder_name};

struct NodeWords {
    NodeKind kind;
    std::string_view words;
};

constexpr NodeWords refused_nodes[] = {
    {NodeKind::directory, "names a directory, not a file"},
    {NodeKind::symbolic_link, "is a symbolic link, not a regular file"},
    {NodeKind::device, "is a device, not a regular file"},
    {NodeKind::fifo, "is a FIFO, not a regular file"},
    {NodeKind::socket, "is a socket, not a regular file"},
};

// The file of a DOS name of the working directory, as the run opens it.
PathIdentity working_file(std::string_view dos_name)
{
    return identity_of_path(find_plain_file(dos_name).value_or(std::string(dos_name)),
                            LastLink::followed);
}

RunFile program_file(const std::string& path)
{
    return {identity_of_path(path, LastLink::followed), path, NameCase::significant};
}

std::vector<RunFile> files_of_the_run()
{
    std::vector<RunFile> files;
    for (std::string_view name : own_file_names)
        files.push_back({working_file(name), upper_case_name(name), NameCase::ignored});
    std::string program = this_program_path();
    if (program.empty())
        return files;
    files.push_back(program_file(program));
    for (std::string_view name : program_names)
        files.push_back(program_file(directory_of(program) + "/" + std::string(name)));
    return files;
}

// "--csv=FILE": the export as it was asked for.
std::string given_as(const ExportFile& file)
{
    return std::string(option_of(file.format)) + "=" + file.path;
}

// What is wrong with what stands at the export's path; empty for nothing or a regular file.
std::string node_problem(const PathIdentity& identity)
{
    for (const NodeWords& entry : refused_nodes)
        if (entry.kind == identity.kind)
            return std::string(entry.words);
    return {};
}

std::string run_file_problem(const PathIdentity& identity, const std::vector<RunFile>& run_files)
{
    for (const RunFile& run_file : run_files)
        if (names_same_place(identity, run_file.identity, run_file.name_case))
            return "would replace " + run_file.shown_name + ", which the run itself uses";
    return {};
}

// The problem of an export over one of the named files of the working directory, in the
// words that the file's name is given.
template <typename Words>
std::string export_over_named_problem(const std::vector<ExportFile>& files,
                                      const std::vector<std::string>& names, Words words)
{
    for (const ExportFile& file : files) {
        PathIdentity identity = identity_of_path(file.path);
        for (const std::string& name : names)
            if (names_same_place(identity, identity_of_path(name, LastLink::followed),
                                 NameCase::ignored))
                return given_as(file) + " " + words(name);
    }
    return {};
}
} // namespace

std::string export_files_problem(const std::vector<ExportFile>& files)
{
    std::vector<RunFile> run_files = files_of_the_run();
    std::vector<PathIdentity> earlier;
    for (const ExportFile& file : files) {
        PathIdentity identity = identity_of_path(file.path);
        std::string problem = node_problem(identity);
        if (problem.empty())
            problem = run_file_problem(identity, run_files);
        if (!problem.empty())
            return given_as(file) + " " + problem;
        for (std::size_t index = 0; index < earlier.size(); ++index)
            if (names_same_place(earlier[index], identity, NameCase::significant))
                return std::string(option_of(files[index].format)) + " and " +
                       std::string(option_of(file.format)) + " name the same file " + file.path;
        earlier.push_back(std::move(identity));
    }
    return {};
}

std::string export_over_listing_problem(const std::vector<ExportFile>& files,
                                        const std::vector<std::string>& listings)
{
    return export_over_named_problem(files, listings, [](const std::string& listing) {
        return "would replace the listing " + listing;
    });
}

std::string export_over_area_map_problem(const std::vector<ExportFile>& files,
                                         const std::string& area_map)
{
    if (area_map.empty())
        return {};
    return export_over_named_problem(files, {area_map}, [](const std::string& map) {
        return "would replace the area map " + map + ", which the run reads";
    });
}

std::string export_over_listing_files_problem(const std::vector<ExportFile>& files)
{
    std::vector<std::string> names = list_plain_files();
    std::erase_if(names, [](const std::string& name) { return !is_names_mode_listing_name(name); });
    return export_over_named_problem(files, names, [](const std::string& name) {
        return "would replace " + name +
               ", which the names mode would read as a listing (export to a name that begins " +
               "with BBS_, or elsewhere)";
    });
}
