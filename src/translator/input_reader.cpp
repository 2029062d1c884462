/*
 * Moves a buffer along the source and asks for the next block only once the present one is used
 * up. The end tests and Read share Refill, so even asking about the end can wait on the source and
 * send out marks.
 */
#include "translator/input_reader.h"

namespace {

constexpr std::size_t bufferSize = 64 * 1024;

// Makes unread bytes available in the buffer unless none remain; false at the physical end.
bool Refill(InputReader& reader, ProgressConsole& console) {
    if (reader.position < reader.length) return true;
    // Once the source has returned 0 it is not asked again.
    if (reader.exhausted) return false;
    FlushMarks(console);
    reader.position = 0;
    reader.length = reader.source.fill(reader.source.context, reader.buffer.data(), reader.buffer.size());
    if (reader.length == 0) reader.exhausted = true;
    return reader.length > 0;
}

}  // namespace

InputReader MakeInputReader(ByteSource source) {
    InputReader reader{source, std::vector<std::uint8_t>(bufferSize)};
    return reader;
}

bool Exhausted(InputReader& reader, ProgressConsole& console) { return !Refill(reader, console); }

bool AtEnd(InputReader& reader, ProgressConsole& console) {
    return !Refill(reader, console) || reader.buffer[reader.position] == endOfText;
}

std::uint8_t Read(InputReader& reader, ProgressConsole& console) {
    // A real 0x1A looks the same to the caller; Exhausted tells them apart.
    if (!Refill(reader, console)) return endOfText;
    return reader.buffer[reader.position++];
}

std::span<const std::uint8_t> LastReadAndUnread(const InputReader& reader) {
    if (reader.position == 0) return {};
    // With position 5 and length 20 this is 16 bytes from index 4.
    return std::span<const std::uint8_t>(reader.buffer)
        .subspan(reader.position - 1, reader.length - reader.position + 1);
}

// The count must not exceed the unread bytes, length - position.
void Consume(InputReader& reader, std::size_t count) { reader.position += count; }
