#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "translator/input_reader.h"
#include "translator/output_writer.h"

namespace {

struct Drains {
    std::string bytes;
    std::vector<std::size_t> sizes;
};

void Record(void* context, const std::uint8_t* data, std::size_t size) {
    auto& drains = *static_cast<Drains*>(context);
    drains.bytes.append(reinterpret_cast<const char*>(data), size);
    drains.sizes.push_back(size);
}

void NoMarks(void*, std::size_t) {}

// The writer hands its bytes on in order, only when it is full or flushed,
// and then in whole 4 KiB pages but for the last drain: byte by byte, in
// odd-sized pieces and through lent room alike.
TEST(OutputWriter, DrainsWholePagesOnlyWhenFull) {
    Drains drains;
    OutputWriter writer = MakeOutputWriter(ByteSink{&drains, Record});
    ProgressConsole console{nullptr, NoMarks};
    std::string written;
    for (int i = 0; i < 200000; ++i) {
        const auto byte = static_cast<std::uint8_t>(i * 7);
        WriteByte(writer, console, byte);
        written += static_cast<char>(byte);
    }
    EXPECT_EQ(drains.sizes, std::vector<std::size_t>(3, writer.buffer.size()));
    for (std::size_t size : {std::size_t{1}, std::size_t{4095}, std::size_t{70000}, std::size_t{333}}) {
        const std::string piece(size, static_cast<char>('a' + size % 26));
        for (int i = 0; i < 7; ++i) WriteBytes(writer, console, piece);
        for (int i = 0; i < 7; ++i) written += piece;
        WriteSpan room = TakeRoom(writer, console, 600);
        ASSERT_GE(room.end - room.next, 600);
        std::memset(room.next, 'R', 500);
        GiveBack(writer, WriteSpan{room.next + 500, room.end});
        written += std::string(500, 'R');
    }
    FlushWriter(writer, console);
    EXPECT_TRUE(drains.bytes == written);
    for (std::size_t i = 0; i + 1 < drains.sizes.size(); ++i) {
        EXPECT_EQ(drains.sizes[i] % 4096, 0u) << "drain " << i;
        EXPECT_GT(drains.sizes[i], writer.buffer.size() - 4096) << "drain " << i;
    }
}

struct Chunks {
    std::string bytes;
    std::size_t offset = 0;
    int fills = 0;
};

std::size_t FillSeven(void* context, std::uint8_t* buffer, std::size_t capacity) {
    auto& chunks = *static_cast<Chunks*>(context);
    ++chunks.fills;
    const std::size_t count = std::min({capacity, std::size_t{7}, chunks.bytes.size() - chunks.offset});
    std::memcpy(buffer, chunks.bytes.data() + chunks.offset, count);
    chunks.offset += count;
    return count;
}

// The span lent to a caller that converts in place starts at the byte read
// last and holds the rest of the fill; consuming from it moves the reader on.
TEST(InputReader, LendsTheByteReadLastAndTheUnreadRest) {
    Chunks chunks{"abcdefghijklmnop"};
    InputReader reader = MakeInputReader(ByteSource{&chunks, FillSeven});
    ProgressConsole console{nullptr, NoMarks};
    EXPECT_TRUE(LastReadAndUnread(reader).empty());
    EXPECT_EQ(Read(reader, console), 'a');
    std::span<const std::uint8_t> lent = LastReadAndUnread(reader);
    EXPECT_EQ(std::string(lent.begin(), lent.end()), "abcdefg");
    Consume(reader, 3);
    EXPECT_EQ(Read(reader, console), 'e');
    lent = LastReadAndUnread(reader);
    EXPECT_EQ(std::string(lent.begin(), lent.end()), "efg");
    Consume(reader, 2);
    EXPECT_EQ(std::string(LastReadAndUnread(reader).begin(), LastReadAndUnread(reader).end()), "g");
    EXPECT_EQ(Read(reader, console), 'h');  // the next fill
    lent = LastReadAndUnread(reader);
    EXPECT_EQ(std::string(lent.begin(), lent.end()), "hijklmn");
}

// Once the source has reported its end it is not asked again: a terminal or
// a pipe would wait there for more.
TEST(InputReader, AsksNoMoreOfASourceThatHasEnded) {
    Chunks chunks{"ab"};
    InputReader reader = MakeInputReader(ByteSource{&chunks, FillSeven});
    ProgressConsole console{nullptr, NoMarks};
    EXPECT_EQ(Read(reader, console), 'a');
    EXPECT_EQ(Read(reader, console), 'b');
    EXPECT_TRUE(AtEnd(reader, console));
    const int fills = chunks.fills;
    EXPECT_EQ(Read(reader, console), endOfText);
    EXPECT_TRUE(Exhausted(reader, console));
    EXPECT_TRUE(AtEnd(reader, console));
    EXPECT_EQ(chunks.fills, fills);
}

}  // namespace
