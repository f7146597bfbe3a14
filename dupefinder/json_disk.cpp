/*
 * Turns the result of the check against the disk into JSON, appended to the caller's text and
 * never written out from here. Two of the outer functions write only a stretch that begins with a
 * comma, so the caller must have an object open with a value in it and must close that object
 * itself. append_disk_object writes a whole object, built from the helpers above it. Values that
 * the check could not supply appear as null, so the keys are the same for each member.
 */
#include "dupefinder/json_disk.h"

#include "dupefinder/export_values.h"
#include "dupefinder/json_text.h"
#include "filebase/member_on_disk.h"

#include <optional>
#include <vector>

namespace {
// Opens an object with the area's key and name.
void append_area(std::string& text, const DiskContext& disk, std::uint32_t area)
{
    append_json_key(text, '{', "area_key");
    append_json_text(text, area_key_of(disk, area));
    append_json_key(text, ',', "area_name");
    append_json_text(text, disk.check.area_names[area]);
}

// append_area leaves its object open, so the brace added at the end here closes it. Either size
// may be missing and is then null.
void append_finding(std::string& text, const DiskContext& disk, const Finding& finding)
{
    append_area(text, disk, finding.area);
    append_json_key(text, ',', "name");
    append_json_text(text, finding.name);
    append_json_key(text, ',', "listed_size");
    append_json_number(text, finding.listed_size);
    append_json_key(text, ',', "disk_size");
    append_json_number(text, finding.disk_size);
    append_json_key(text, ',', "path");
    append_json_text(text, finding.path);
    append_json_key(text, ',', "detail");
    append_json_text(text, finding.detail);
    text += '}';
}

// Each finding on a line of its own.
void append_findings(std::string& text, const DiskContext& disk, FindingClass finding_class)
{
    // Commas come from append_json_array and the line break from the callback, so two findings
    // give a bracket, a line break, the first object, a comma, a line break and the second object.
    // A class without findings gives [].
    append_json_array(text, findings_of_class(disk.check, finding_class),
                      [&](const Finding& finding) {
                          text += '\n';
                          append_finding(text, disk, finding);
                      });
}

void append_same_content_file(std::string& text, const DiskContext& disk, const DiskFile& file)
{
    append_area(text, disk, file.area);
    append_json_key(text, ',', "name");
    append_json_text(text, file.name);
    append_json_key(text, ',', "path");
    append_json_text(text, disk_file_path(disk.check, file));
    append_json_key(text, ',', "listed");
    // The brace in these words closes the object that append_area opened.
    text += file.listed ? "true}" : "false}";
}

// Each group on a line of its own.
void append_same_content(std::string& text, const DiskContext& disk)
{
    append_json_array(text, disk.check.same_content, [&](const SameContentGroup& group) {
        text += '\n';
        append_json_key(text, '{', "content");
        append_json_text(text, content_hex(group.content));
        append_json_key(text, ',', "size");
        // A group has a size in every case, so it is written without the null form that a
        // finding's sizes need.
        append_decimal(text, group.size_bytes);
        append_json_key(text, ',', "files");
        // The group holds positions in disk.check.files, not the files themselves.
        append_json_array(text, group.files, [&](std::uint32_t file) {
            append_same_content_file(text, disk, disk.check.files[file]);
        });
        text += '}';
    });
}

void append_shared_directories(std::string& text, const DiskContext& disk)
{
    // The shared directories are picked out first because append_json_array puts a bracket or
    // comma before every item it visits; skipping one inside the callback would leave a stray
    // comma. The pointers lead into disk.check.directories, which stays unchanged meanwhile.
    std::vector<const CheckedDirectory*> shared;
    for (const CheckedDirectory& directory : disk.check.directories)
        if (is_shared(directory))
            shared.push_back(&directory);
    append_json_array(text, shared, [&](const CheckedDirectory* directory) {
        append_json_key(text, '{', "path");
        append_json_text(text, directory->path);
        append_json_key(text, ',', "areas");
        // The areas of a directory are area numbers as append_area takes them, written here as
        // their keys alone.
        append_json_array(text, directory->areas, [&](std::uint32_t area) {
            append_json_text(text, area_key_of(disk, area));
        });
        text += '}';
    });
}

void append_counts(std::string& text, const DiskContext& disk)
{
    // The first key opens the object and each later one follows a comma. The brace is written by
    // the loop alone, so finding_classes must not be empty.
    char before = '{';
    for (FindingClass finding_class : finding_classes) {
        append_json_key(text, before, finding_class_name(finding_class));
        // Counts the same selection that append_findings lists, so the number agrees with the
        // length of that class's array.
        append_decimal(text, findings_of_class(disk.check, finding_class).size());
        before = ',';
    }
    // Groups of same content are no finding class, so the loop does not reach them. The number is
    // that of groups, not of files.
    append_json_key(text, ',', "same-content");
    append_decimal(text, disk.check.same_content.size());
    text += '}';
}
} // namespace

void append_member_on_disk(std::string& text, const DiskContext& disk, std::uint32_t record,
                           std::uint32_t kept_record)
{
    // Null when the check has no file for the record; disk_path, disk_size and content are then
    // all null.
    const DiskFile* file = disk_file_of_record(disk.check, record);
    append_json_key(text, ',', "disk_path");
    if (file != nullptr)
        append_json_text(text, disk_file_path(disk.check, *file));
    else
        text += "null";
    append_json_key(text, ',', "disk_size");
    // Both branches must have one type, so the size is wrapped in an optional and
    // append_json_number chooses between number and null.
    append_json_number(text,
                       file != nullptr ? std::optional(file->stamp.size_bytes) : std::nullopt);
    append_json_key(text, ',', "content");
    // A file can be there without a content value, so both are tested, the pointer first.
    if (file != nullptr && file->content)
        append_json_text(text, content_hex(*file->content));
    else
        text += "null";
    append_json_key(text, ',', "same_as_kept");
    std::optional<bool> same = same_as_kept(disk.check, record, kept_record);
    // Three answers are possible: null for no answer, else true or false. The empty case is tested
    // first because reading an empty optional is undefined.
    text += !same ? "null" : *same ? "true" : "false";
}

void append_group_confidence(std::string& text, const DiskContext& disk,
                             std::span<const std::uint32_t> records)
{
    append_json_key(text, ',', "confidence");
    text += '"';
    // The name goes between the quotes as it stands, so it must hold nothing that JSON would need
    // escaped.
    text += group_confidence_name(group_confidence(disk.check, disk.records, records));
    text += '"';
}

void append_disk_object(std::string& text, const DiskContext& disk)
{
    // Uses the same class names as append_counts, so a reader can look up a list and its count
    // under one key.
    char before = '{';
    for (FindingClass finding_class : finding_classes) {
        append_json_key(text, before, finding_class_name(finding_class));
        append_findings(text, disk, finding_class);
        before = ',';
    }
    append_json_key(text, ',', "same-content");
    append_same_content(text, disk);
    append_json_key(text, ',', "shared_directories");
    append_shared_directories(text, disk);
    append_json_key(text, ',', "counts");
    append_counts(text, disk);
    text += '}';
}
