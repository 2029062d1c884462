#include "translator/output_writer.h"

#include <cstring>

#include "base/control_bytes.h"

namespace {

constexpr std::size_t bufferSize = 64 * 1024;
// A file system takes whole pages fastest: a full buffer is drained up to its
// last whole page, and the rest moves to the front.
constexpr std::size_t pageSize = 4096;

void HandOn(OutputWriter& writer, const std::uint8_t* data, std::size_t size) {
    if (size == 0) return;
    std::uint64_t ctrlZ = writer.last == endOfText ? 1 : 0;
    std::uint64_t bare = data[0] == lineFeed && writer.last != carriageReturn ? 1 : 0;
    for (std::size_t i = 1; i < size; ++i) {
        ctrlZ += data[i - 1] == endOfText;
        bare += data[i] == lineFeed && data[i - 1] != carriageReturn;
    }
    writer.ctrlZ += ctrlZ;
    writer.bareLineFeeds += bare;
    writer.last = data[size - 1];
    writer.sink.write(writer.sink.context, data, size);
}

}  // namespace

OutputWriter MakeOutputWriter(ByteSink sink) {
    OutputWriter writer{sink, std::vector<std::uint8_t>(bufferSize)};
    return writer;
}

void FlushWriter(OutputWriter& writer, ProgressConsole& console) {
    if (writer.length == 0) return;
    FlushMarks(console);
    HandOn(writer, writer.buffer.data(), writer.length);
    writer.length = 0;
}

void DrainFullWriter(OutputWriter& writer, ProgressConsole& console) {
    const std::size_t whole = writer.length / pageSize * pageSize;
    FlushMarks(console);
    HandOn(writer, writer.buffer.data(), whole);
    writer.length -= whole;
    std::memmove(writer.buffer.data(), writer.buffer.data() + whole, writer.length);
}

void WriteBytesAcrossFlush(OutputWriter& writer, ProgressConsole& console, std::string_view bytes) {
    while (!bytes.empty()) {
        if (writer.length == writer.buffer.size()) DrainFullWriter(writer, console);
        std::size_t room = writer.buffer.size() - writer.length;
        std::size_t count = bytes.size() < room ? bytes.size() : room;
        std::memcpy(writer.buffer.data() + writer.length, bytes.data(), count);
        writer.length += count;
        bytes.remove_prefix(count);
    }
}

WriteSpan TakeRoom(OutputWriter& writer, ProgressConsole& console, std::size_t atLeast) {
    if (writer.buffer.size() - writer.length < atLeast) DrainFullWriter(writer, console);
    return WriteSpan{writer.buffer.data() + writer.length, writer.buffer.data() + writer.buffer.size()};
}

void GiveBack(OutputWriter& writer, WriteSpan room) {
    writer.length = static_cast<std::size_t>(room.next - writer.buffer.data());
}
