#include "translator/output_writer.h"

#include <cstring>

#include "base/control_bytes.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr std::size_t bufferSize = 64 * 1024;
// A file system takes whole pages fastest: a full buffer is drained up to its
// last whole page, and the rest moves to the front.
constexpr std::size_t pageSize = 4096;

#if defined(__SSE2__)
// The sum of the sixteen byte counters.
std::uint64_t Sum(__m128i counters) {
    const __m128i halves = _mm_sad_epu8(counters, _mm_setzero_si128());
    return static_cast<std::uint64_t>(_mm_cvtsi128_si32(halves)) +
           static_cast<std::uint64_t>(_mm_cvtsi128_si32(_mm_srli_si128(halves, 8)));
}
#endif

// Counts each 1A that a byte follows and each 0A with no 0D right before
// it: sixteen bytes at a time, each set beside the one a byte earlier, into
// byte counters that are summed before they can overflow.
void CountSendersBytes(OutputWriter& writer, const std::uint8_t* data, std::size_t size) {
    std::uint64_t ctrlZ = writer.last == endOfText ? 1 : 0;
    std::uint64_t bare = data[0] == lineFeed && writer.last != carriageReturn ? 1 : 0;
    std::size_t i = 1;
#if defined(__SSE2__)
    while (i + 16 <= size) {
        __m128i bareCounters = _mm_setzero_si128();
        __m128i endCounters = _mm_setzero_si128();
        for (int round = 0; round < 255 && i + 16 <= size; ++round, i += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
            const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i - 1));
            const __m128i lineFeeds = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(lineFeed));
            const __m128i returns = _mm_cmpeq_epi8(before, _mm_set1_epi8(carriageReturn));
            // A compare gives -1 where it holds: subtracting it counts one.
            bareCounters = _mm_sub_epi8(bareCounters, _mm_andnot_si128(returns, lineFeeds));
            endCounters =
                _mm_sub_epi8(endCounters, _mm_cmpeq_epi8(before, _mm_set1_epi8(static_cast<char>(endOfText))));
        }
        bare += Sum(bareCounters);
        ctrlZ += Sum(endCounters);
    }
#endif
    for (; i < size; ++i) {
        ctrlZ += data[i - 1] == endOfText ? 1 : 0;
        bare += data[i] == lineFeed && data[i - 1] != carriageReturn ? 1 : 0;
    }
    writer.ctrlZ += ctrlZ;
    writer.bareLineFeeds += bare;
    writer.last = data[size - 1];
}

void HandOn(OutputWriter& writer, const std::uint8_t* data, std::size_t size) {
    if (size == 0) return;
    CountSendersBytes(writer, data, size);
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
        // A full buffer is exactly 16 pages, so this drain empties it and the loop always has room
        // to advance.
        if (writer.length == writer.buffer.size()) DrainFullWriter(writer, console);
        std::size_t room = writer.buffer.size() - writer.length;
        std::size_t count = bytes.size() < room ? bytes.size() : room;
        std::memcpy(writer.buffer.data() + writer.length, bytes.data(), count);
        writer.length += count;
        bytes.remove_prefix(count);
    }
}

WriteSpan TakeRoom(OutputWriter& writer, ProgressConsole& console, std::size_t atLeast) {
    // At most 4095 bytes remain after a drain, so requests up to 61441 bytes are met.
    if (writer.buffer.size() - writer.length < atLeast) DrainFullWriter(writer, console);
    return WriteSpan{writer.buffer.data() + writer.length, writer.buffer.data() + writer.buffer.size()};
}

void GiveBack(OutputWriter& writer, WriteSpan room) {
    // The new length comes from the pointer alone, replacing whatever it was before.
    writer.length = static_cast<std::size_t>(room.next - writer.buffer.data());
}
