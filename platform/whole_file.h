#pragma once
// Files that readers take for whole, named by a path: each is written under a temporary name
// in the directory of its path, synced, and renamed to its path once its last byte is on
// disk, so that the path only ever names a whole file. Only a regular file at the path is
// ever replaced or deleted.
//
// A temporary name is a dot, the file's name, ".pairscan-" and six letters or digits, such as
// ".dupes.csv.pairscan-Ab3dE9": hidden, and of a form that no person or other tool chooses.
// Where that would be longer than the directory allows a name to be, the file's name in it is
// cut short.

#include "platform/files.h"
#include "platform/path_identity.h"

#include <cstdint>
#include <string>
#include <string_view>

// Owned by its writer from create to put in place or discard. After a step has failed,
// nothing more is written and error_number keeps that step's errno.
struct WholeFile {
    File file;
    std::string path;           // the name it gets once whole
    std::string temporary_path; // its name while it is written, in the directory of its path
    int error_number = 0;
    std::uint64_t written_bytes = 0; // on the file, a failed write's first part included
};

// Created under its temporary name; when it cannot be, the file is not open and the error
// number says why.
WholeFile create_whole_file(std::string_view path);

// Every byte written, or false.
bool write_to_whole_file(WholeFile& file, std::string_view bytes);

// Synced, closed and renamed to its path, and its directory synced; false when any of it
// failed, and then the temporary file is deleted. Something other than a regular file at the
// path stays as it is (EISDIR for a directory, else EEXIST).
bool put_whole_file_in_place(WholeFile& file);

// Deletes the regular file at the path and the temporary files of it that interrupted runs of
// this user left; anything else stays, and so does what cannot be deleted.
void remove_file_and_its_temporaries(std::string_view path);

// Deletes only the temporary files of the path that interrupted runs of this user left.
void remove_temporaries_of(std::string_view path);
