// The whole check of a file base as pairscan makes it, for the benchmark: the table of the
// working directory read, its records checked against the directories of an area map, and
// the findings written as CSV. Prints the count of each class, the same-content groups and
// the bytes of file contents read.
// Usage: check_file_base [--threads=N] MAP CSV
#include "dupefinder/listed_records.h"
#include "dupefinder/table_reader.h"
#include "filebase/disk_check.h"
#include "filebase/disk_csv.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
void print_counts(const DiskCheck& check)
{
    for (FindingClass finding_class : finding_classes)
        std::printf("%s %zu, ", std::string(finding_class_name(finding_class)).c_str(),
                    findings_of_class(check, finding_class).size());
    std::printf("same-content %zu; %zu files, %llu bytes read\n", check.same_content.size(),
                check.files.size(), static_cast<unsigned long long>(check.bytes_read));
}
} // namespace

int main(int argument_count, char** arguments)
{
    DiskCheckOptions options;
    int first = 1;
    if (argument_count > 1 && std::string(arguments[1]).starts_with("--threads=")) {
        options.thread_count = std::atoi(arguments[1] + 10);
        ++first;
    }
    if (argument_count - first != 2) {
        std::fprintf(stderr, "usage: check_file_base [--threads=N] MAP CSV\n");
        return 2;
    }
    AreaMapReading reading = read_area_map(arguments[first], ".");
    if (!reading.problem.empty()) {
        std::fprintf(stderr, "%s\n", reading.problem.c_str());
        return 2;
    }
    BoundTable table;
    if (load_table(table_file_name, table) != FatalError::none) {
        std::fprintf(stderr, "check_file_base: cannot read the table\n");
        return 1;
    }
    std::vector<ListedFile> records = listed_files(table);
    DiskCheck check = check_files_on_disk(reading.map, records, options);
    for (const std::string& notice : check.notices)
        std::fprintf(stderr, "%s\n", notice.c_str());
    int error_number = 0;
    if (!write_disk_csv_file(arguments[first + 1], check, reading.map, error_number)) {
        std::fprintf(stderr, "%s: %s\n", arguments[first + 1],
                     file_error_text(error_number).c_str());
        return 1;
    }
    print_counts(check);
    return 0;
}
