#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "translator/progress_console.h"

// Where the writer's bytes go: a file, memory, a checksum.
struct ByteSink {
    void* context;
    void (*drain)(void* context, const std::uint8_t* data, std::size_t size);
};

// Collects the destination's bytes and hands them to the sink in large blocks.
struct OutputWriter {
    ByteSink sink;
    std::vector<std::uint8_t> buffer;
    std::size_t length = 0;
    ProgressConsole* progress = nullptr;  // its marks are written out before each drain
};

OutputWriter MakeOutputWriter(ByteSink sink);
void FlushWriter(OutputWriter& writer);
void WriteBytesAcrossFlush(OutputWriter& writer, std::string_view bytes);

inline void WriteByte(OutputWriter& writer, std::uint8_t byte) {
    if (writer.length == writer.buffer.size()) FlushWriter(writer);
    writer.buffer[writer.length++] = byte;
}

// The three-byte AVATAR codes, the commonest output of all.
inline void WriteCode(OutputWriter& writer, std::uint8_t first, std::uint8_t second, std::uint8_t third) {
    if (writer.buffer.size() - writer.length < 3) FlushWriter(writer);
    std::uint8_t* out = writer.buffer.data() + writer.length;
    out[0] = first;
    out[1] = second;
    out[2] = third;
    writer.length += 3;
}

// Most writes are a few bytes that fit: those are one copy, inline.
inline void WriteBytes(OutputWriter& writer, std::string_view bytes) {
    if (bytes.size() > writer.buffer.size() - writer.length) return WriteBytesAcrossFlush(writer, bytes);
    std::memcpy(writer.buffer.data() + writer.length, bytes.data(), bytes.size());
    writer.length += bytes.size();
}
