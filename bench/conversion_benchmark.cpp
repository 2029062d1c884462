// In-memory conversion speed on each kind of generated input, and on files
// named on the command line; the screen engine beside the default one on
// inputs whose page fits.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "art_generator.h"
#include "conversion/output_format.h"
#include "screen/screen.h"
#include "translator/convert_stream.h"
#include "writers/avatar_page.h"

namespace {

// The string is borrowed, so it must outlive every reader that pulls from this source; offset is
// the next byte to hand out and stays at or below the string's size.
struct MemorySource {
    const std::string* data;
    std::size_t offset;
};

// Gives out at most capacity bytes and moves the offset by as many: 10 bytes read with a capacity
// of 4 come as 4, 4 and 2, and each later call returns 0.
std::size_t Fill(void* context, std::uint8_t* buffer, std::size_t capacity) {
    auto& source = *static_cast<MemorySource*>(context);
    std::size_t count = std::min(capacity, source.data->size() - source.offset);
    std::memcpy(buffer, source.data->data() + source.offset, count);
    source.offset += count;
    return count;
}

// Adds up the sizes and leaves the bytes alone, so that storing the output costs no measured time;
// context must point to a std::size_t.
void Discard(void* context, const std::uint8_t*, std::size_t size) { *static_cast<std::size_t*>(context) += size; }

void CountMarks(void* context, std::size_t count) { *static_cast<std::size_t*>(context) += count; }

void ConvertBytes(benchmark::State& state, const std::string& input) {
    std::size_t written = 0, marks = 0;
    for (auto _ : state) {
        // Made anew for each iteration, because a source already read to its end would leave the
        // next one nothing to convert. The two totals stand outside the loop and run on across
        // iterations.
        MemorySource source{&input, 0};
        InputReader reader = MakeInputReader(ByteSource{&source, Fill});
        OutputWriter writer = MakeOutputWriter(ByteSink{&written, Discard});
        ProgressConsole console{&marks, CountMarks};
        ConvertStream(reader, writer, console);
        benchmark::DoNotOptimize(written);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(input.size()));
}

// As --screen runs: the text drawn in reads of 64 KiB, then the page encoded.
void DrawScreen(benchmark::State& state, const std::string& input) {
    constexpr std::size_t read = 65536;
    std::size_t written = 0, marks = 0;
    for (auto _ : state) {
        Screen screen = MakeScreen(ScreenMode::Ansi);
        // The last read is cut short by substr: 100,000 bytes are drawn as 65,536 and then 34,464.
        for (std::size_t at = 0; at < input.size() && !TextEnded(screen) && !WentPastPage(screen); at += read)
            DrawBytes(screen, std::string_view(input).substr(at, read));
        EncodePage(screen, avatarFormat.page, ByteSink{&written, Discard}, MarkSink{&marks, CountMarks});
        benchmark::DoNotOptimize(written);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(input.size()));
}

// Generation comes before the timed loop and is not measured; 16 << 20 is 16,777,216 bytes, the
// same ones on every call because the seed is left at its default.
void Convert(benchmark::State& state, ArtKind kind) { ConvertBytes(state, GenerateArt(kind, 16 << 20)); }
void ScreenEngine(benchmark::State& state, ArtKind kind) { DrawScreen(state, GenerateArt(kind, 16 << 20)); }

BENCHMARK_CAPTURE(Convert, art_like, ArtKind::ArtLike)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Convert, plain_text, ArtKind::PlainText)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Convert, colour_only, ArtKind::ColourOnly)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Convert, cleared_lines, ArtKind::ClearedLines)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ScreenEngine, cleared_lines, ArtKind::ClearedLines)->Unit(benchmark::kMillisecond);

}  // namespace

// Files named after the benchmark options are timed as well, each read whole
// into memory first: real art packs, concatenated. A name given after
// --screen is timed under both engines.
int main(int argc, char** argv) {
    // Comes before the loop because it takes the library's own options out of argv; what remains
    // is read as --screen or a file name.
    benchmark::Initialize(&argc, argv);
    bool screen = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--screen") == 0) {
            screen = true;
            continue;
        }
        std::ifstream file(argv[i], std::ios::binary);
        if (!file) {
            std::fprintf(stderr, "cannot read %s\n", argv[i]);
            return 2;
        }
        std::string input{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        // Registering only records the run for later, so the benchmark keeps its own copy of the
        // input, which ends with this turn of the loop.
        benchmark::RegisterBenchmark((std::string("Convert/") + argv[i]).c_str(), ConvertBytes, input)
            ->Unit(benchmark::kMillisecond);
        if (screen)
            benchmark::RegisterBenchmark((std::string("Screen/") + argv[i]).c_str(), DrawScreen, input)
                ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
