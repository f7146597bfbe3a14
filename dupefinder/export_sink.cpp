#include "dupefinder/export_sink.h"

namespace {
void hand_on_pending(ExportSink& sink)
{
    if (!sink.failed && !sink.pending.empty())
        sink.failed = !sink.write_block(sink.pending);
    sink.pending.clear();
}
} // namespace

void write_to_sink(ExportSink& sink, std::string_view bytes)
{
    if (sink.failed)
        return;
    // Bytes that fill a block on their own go to the writer as they are, after what is pending.
    if (sink.write_block && bytes.size() >= export_block_bytes) {
        hand_on_pending(sink);
        if (!sink.failed)
            sink.failed = !sink.write_block(bytes);
        return;
    }
    sink.pending += bytes;
    if (sink.write_block && sink.pending.size() >= export_block_bytes)
        hand_on_pending(sink);
}

bool finish_sink(ExportSink& sink)
{
    if (sink.write_block)
        hand_on_pending(sink);
    return !sink.failed;
}
