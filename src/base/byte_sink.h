#pragma once

#include <cstddef>
#include <cstdint>

// Where a stage's bytes go: a file, memory, a checksum, the next stage.
struct ByteSink {
    void* context;
    void (*write)(void* context, const std::uint8_t* data, std::size_t size);
};
