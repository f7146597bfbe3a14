#pragma once
// Which area of the map each record of the table belongs to, and which directory each area
// of the map reads.

#include "filebase/area_map.h"
#include "filebase/disk_findings.h"
#include "filebase/listed_file.h"

#include <cstdint>
#include <span>
#include <vector>

constexpr std::int32_t no_mapped_area = -1;

// Per record, its area in the map: the one keyed NUMBER/NAME by its DNO and DIRECTORY, else
// the one keyed NUMBER, else no_mapped_area.
std::vector<std::int32_t> mapped_areas_of_records(const AreaMap& map,
                                                  std::span<const ListedFile> records);

// Per area of the map, its name: the map's full name, else the table's name of its first
// record, else the name of its key.
std::vector<std::string> mapped_area_names(const AreaMap& map, std::span<const ListedFile> records,
                                           std::span<const std::int32_t> record_areas);

// The directories of the map, each once: areas whose directories are one directory on disk
// (or, where none can be found, have one path) share it. Each area's directory is given in
// directory_of_area.
std::vector<CheckedDirectory> directories_of_map(const AreaMap& map,
                                                 std::vector<std::uint32_t>& directory_of_area);
