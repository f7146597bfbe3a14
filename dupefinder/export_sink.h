#pragma once
// Where an export's bytes go: kept in memory, or handed on in blocks to a writer that the
// caller connects, such as a file under its temporary name.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

constexpr std::size_t export_block_bytes = 65536;

// Takes one block; false when it could not be written.
using BlockWriter = std::function<bool(std::string_view block)>;

// Owned by whoever asked for the export. Without a writer every byte stays in pending; after
// a block has failed, nothing more is written.
struct ExportSink {
    BlockWriter write_block{};
    std::string pending{};
    bool failed = false;
};

void write_to_sink(ExportSink& sink, std::string_view bytes);

// Hands the last bytes to the writer; false when any block could not be written.
bool finish_sink(ExportSink& sink);
