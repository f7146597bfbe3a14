#pragma once
// The name index: the table's record numbers in the order of their stored file names, kept
// in iname.fdx while the dupe finder runs.

#include "common/program_contract.h"
#include "dupefinder/table_reader.h"
#include "platform/processor_cores.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

// The 8 stored FILENAME characters of a record.
using StoredName = std::array<char, 8>;

// A record's name beside its number, so that a walk in name order reads the names one after
// another. Left unset when made: the index fills every entry it makes.
struct IndexEntry {
    StoredName name;
    std::uint32_t record_number;
};

// Where the index's memory begins: on a page, so that the scan can give it back a page at a
// time right up to the entries that it still reads.
constexpr std::size_t index_alignment_bytes = 4096;

// Makes the elements of a vector without setting them, so that the threads that fill the
// index are the first to touch its memory, each its own part; the memory begins on a page.
template <typename Element> struct UnsetElements : std::allocator<Element> {
    template <typename Other> struct rebind {
        using other = UnsetElements<Other>;
    };
    Element* allocate(std::size_t count)
    {
        return static_cast<Element*>(
            ::operator new (count * sizeof(Element), std::align_val_t{index_alignment_bytes}));
    }
    void deallocate(Element* elements, std::size_t count)
    {
        ::operator delete (elements, count * sizeof(Element),
                           std::align_val_t{index_alignment_bytes});
    }
    template <typename Other> void construct(Other* place)
    {
        ::new (static_cast<void*>(place)) Other;
    }
    template <typename Other, typename... Arguments>
    void construct(Other* place, Arguments&&... arguments)
    {
        std::construct_at(place, std::forward<Arguments>(arguments)...);
    }
};

using IndexEntries = std::vector<IndexEntry, UnsetElements<IndexEntry>>;

// Owned by the dupe finder's driver: the records in ascending order of their 8 stored
// FILENAME bytes compared as unsigned values, records with equal names in ascending record
// number.
struct NameIndex {
    IndexEntries entries;
};

// Builds the index on this many threads; the order is the same on any number.
NameIndex build_name_index(const BoundTable& table, int thread_count = usable_processor_cores());

// Writes the record numbers into iname.fdx, 4 bytes little-endian each, replacing an old
// file. The errno of the failure when the file cannot be created or written in full; 0 when
// it is written.
int write_name_index(const NameIndex& name_index);
