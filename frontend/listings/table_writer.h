#pragma once
// The writer of BBS_DIRS.DBF. Owns the open table and the count of appended records.
// Records are written out in blocks, each block counted in the header as it is written, so
// that the header counts the whole records on disk. Failures are run-time errors that name
// the file and the system's reason: a full disk raises error 61, any other failure the file
// access error.

#include "frontend/listings/directory_record.h"
#include "platform/files.h"

#include <cstdint>
#include <string_view>
#include <vector>

struct TableWriter {
    File file;
    std::int32_t record_count = 0;     // appended, malformed records included
    std::int32_t records_on_disk = 0;  // written out and counted in the header
    std::vector<std::uint8_t> pending; // room for a block of record images not yet written
    std::size_t pending_bytes = 0;
    bool directory_on_disk = false; // the table's name is on the disk
};

// Sets an old table aside (kept as BBS_DIRS.BAK, replacing an older backup, when its header
// counts a record; else deleted), creates the table anew with its header (record count 0) and keeps
// it open.
TableWriter create_table();

// True when the record is malformed: a short SIZE or FILEDATE leaves its image short of 81
// bytes, and it is filled with blanks at its end.
bool is_malformed(const DirectoryRecord& record);

// Appends the record; true when it was malformed.
bool append_record(TableWriter& writer, const DirectoryRecord& record);

// The record's 81-byte image as the table holds it, at the place given.
void put_record_image(std::uint8_t* image, const DirectoryRecord& record);
// Puts the directory's number and name into the image's DNO and DIRECTORY fields, which stand
// at their places in every record, a malformed one too.
void put_directory_fields(std::uint8_t* image, std::int16_t number, std::string_view name);
// Appends records given as their images, as append_record appends them one by one.
void append_record_images(TableWriter& writer, const std::uint8_t* images, std::size_t count);

// Writes out the pending records and puts the count so far into the header. A disk that
// fills up keeps only whole records, counted in the header.
void write_out_table(TableWriter& writer);

// Writes out the table as write_out_table does and puts it on the disk, and once its name as
// well, so that the listings its records came from can be deleted; raises the file access
// error when the open table is no longer the file named BBS_DIRS.DBF.
void make_table_durable(TableWriter& writer);

// Writes the end marker after the last record and the final count, and closes the table.
void finish_table(TableWriter& writer);
