#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "base/byte_sink.h"
#include "translator/progress_console.h"

// Collects the destination's bytes and hands them to the sink in large
// blocks; the console's pending marks go out before each drain. Every byte a
// sender may stop at or change is counted as it is handed on.
struct OutputWriter {
    ByteSink sink;
    std::vector<std::uint8_t> buffer;
    std::size_t length = 0;
    std::uint64_t ctrlZ = 0;          // 1A bytes with a byte after them
    std::uint64_t bareLineFeeds = 0;  // 0A bytes not right after a 0D
    std::uint8_t last = 0;            // the byte handed on last
};

OutputWriter MakeOutputWriter(ByteSink sink);
// Hands every collected byte to the sink.
void FlushWriter(OutputWriter& writer, ProgressConsole& console);
// Makes room in a full writer: drains all but the bytes after its last whole page.
void DrainFullWriter(OutputWriter& writer, ProgressConsole& console);
void WriteBytesAcrossFlush(OutputWriter& writer, ProgressConsole& console, std::string_view bytes);

inline void WriteByte(OutputWriter& writer, ProgressConsole& console, std::uint8_t byte) {
    if (writer.length == writer.buffer.size()) DrainFullWriter(writer, console);
    writer.buffer[writer.length++] = byte;
}

// Most writes are a few bytes that fit: those are one copy, inline.
inline void WriteBytes(OutputWriter& writer, ProgressConsole& console, std::string_view bytes) {
    if (bytes.size() > writer.buffer.size() - writer.length) return WriteBytesAcrossFlush(writer, console, bytes);
    std::memcpy(writer.buffer.data() + writer.length, bytes.data(), bytes.size());
    writer.length += bytes.size();
}

// The writer's free room, lent to a caller that writes many small items
// straight into it and then gives it back.
struct WriteSpan {
    std::uint8_t* next;
    std::uint8_t* end;
};

// Drains first when less than atLeast bytes are free.
WriteSpan TakeRoom(OutputWriter& writer, ProgressConsole& console, std::size_t atLeast);
// Everything before room.next counts as written.
void GiveBack(OutputWriter& writer, WriteSpan room);
