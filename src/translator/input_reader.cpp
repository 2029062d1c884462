#include "translator/input_reader.h"

namespace {
constexpr std::size_t bufferSize = 64 * 1024;
}

InputReader MakeInputReader(ByteSource source) {
    InputReader reader{source, std::vector<std::uint8_t>(bufferSize)};
    return reader;
}

bool Refill(InputReader& reader) {
    if (reader.position < reader.length) return true;
    if (reader.exhausted) return false;
    FlushMarks(reader.progress);
    reader.position = 0;
    reader.length = reader.source.fill(reader.source.context, reader.buffer.data(), reader.buffer.size());
    if (reader.length == 0) reader.exhausted = true;
    return reader.length > 0;
}

bool Exhausted(InputReader& reader) { return !Refill(reader); }

bool AtEnd(InputReader& reader) { return !Refill(reader) || reader.buffer[reader.position] == endOfText; }

std::uint8_t Read(InputReader& reader) {
    if (!Refill(reader)) return endOfText;
    return reader.buffer[reader.position++];
}
