#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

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
};

OutputWriter MakeOutputWriter(ByteSink sink);
void WriteByte(OutputWriter& writer, std::uint8_t byte);
void WriteBytes(OutputWriter& writer, std::string_view bytes);
void FlushWriter(OutputWriter& writer);
