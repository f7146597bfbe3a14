#pragma once
// The names of an upload check against the table: each name stored as the table would store
// it, and matched against every record's FILENAME as the scan matches neighbours, without
// regard to case.

#include "common/program_contract.h"
#include "dupefinder/name_index.h"
#include "dupefinder/table_reader.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// The FILENAME that the table would store for a name: the name cut as a listing's name column
// is cut, in the PC character set. A name in UTF-8 has each character turned into its PC
// byte; any other name is taken as PC bytes as they stand. Nothing when a character has no
// place in the PC character set.
std::optional<StoredName> stored_filename_of(std::string_view name);

// The records whose FILENAME matches the name under the match mode, in record order: in
// full-name mode the same stored name, in short-name mode whichever of the two sorts later
// begins with the short key of the other; letters compared in upper case.
std::vector<std::uint32_t> records_matching(const BoundTable& table, const StoredName& name,
                                            MatchMode match_mode);
