/*
 * Runs the stream converter on a string instead of files: callbacks feed it the input in limited
 * chunks, append its output to a string and add up its progress marks.
 */
#include "memory_conversion.h"

#include <algorithm>
#include <cstring>

#include "translator/convert_stream.h"

namespace {

struct MemorySource {
    const std::string& data;
    std::size_t chunk;
    std::size_t offset = 0;
};

std::size_t FillFromMemory(void* context, std::uint8_t* buffer, std::size_t capacity) {
    auto& source = *static_cast<MemorySource*>(context);
    // Ten bytes with a chunk of 4 go out as 4, 4, 2 and then 0; a chunk of 0 would hand out
    // nothing.
    std::size_t count = std::min({capacity, source.chunk, source.data.size() - source.offset});
    std::memcpy(buffer, source.data.data() + source.offset, count);
    source.offset += count;
    return count;
}

void DrainToString(void* context, const std::uint8_t* data, std::size_t size) {
    static_cast<std::string*>(context)->append(reinterpret_cast<const char*>(data), size);
}

void CountMarks(void* context, std::size_t count) { *static_cast<std::size_t*>(context) += count; }

}  // namespace

Converted ConvertBytes(const std::string& input, std::size_t chunk) {
    Converted result;
    MemorySource source{input, chunk};
    // Reader, writer and console work through pointers to these locals, which must outlive the
    // ConvertStream call.
    InputReader reader = MakeInputReader(ByteSource{&source, FillFromMemory});
    OutputWriter writer = MakeOutputWriter(ByteSink{&result.output, DrainToString});
    ProgressConsole console{&result.marks, CountMarks};
    result.notes = ConvertStream(reader, writer, console);
    return result;
}
