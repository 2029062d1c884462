#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "base/control_bytes.h"
#include "translator/progress_console.h"

// Where the reader's bytes come from: a file, memory, a test's chunks.
struct ByteSource {
    void* context;
    // Fills at most capacity bytes and returns how many; 0 at the physical end.
    std::size_t (*fill)(void* context, std::uint8_t* buffer, std::size_t capacity);
};

// Reads the source through a buffer, with the text-file end rules: 0x1A
// (Ctrl-Z) ends the text when it is the next byte to be read. Every call that
// may fill the buffer hands the console its pending marks first.
struct InputReader {
    ByteSource source;
    std::vector<std::uint8_t> buffer;
    std::size_t position = 0;
    std::size_t length = 0;
    bool exhausted = false;  // the source has reported its physical end
};

InputReader MakeInputReader(ByteSource source);
// True when the next unread byte is 0x1A or no unread byte remains.
bool AtEnd(InputReader& reader, ProgressConsole& console);
// True when no unread byte remains.
bool Exhausted(InputReader& reader, ProgressConsole& console);
// The next unread byte, or 0x1A without moving when none remains.
std::uint8_t Read(InputReader& reader, ProgressConsole& console);

// The byte read last and the unread bytes behind it, while that byte is still
// in the buffer; empty otherwise. For a caller that converts in place.
std::span<const std::uint8_t> LastReadAndUnread(const InputReader& reader);
// Moves count bytes further into that span: the byte read last is then the
// one count places behind the old one.
void Consume(InputReader& reader, std::size_t count);
