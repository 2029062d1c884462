// Each format's spelling of the same drawn pages, side by side: the screens
// of a folder drawn once, then every format's spelling of all of them timed
// in turn, ROUNDS times (so that a busy machine slows all alike); the median
// time per page of each is printed with its ratio to the AVATAR spelling's.
// Usage: spelling_speed FOLDER [ROUNDS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "conversion/output_format.h"
#include "screen/screen.h"

namespace {

void Discard(void* context, const std::uint8_t*, std::size_t size) { *static_cast<std::size_t*>(context) += size; }
void NoMarks(void*, std::size_t) {}

// The text of an art file: up to its first Ctrl-Z, where a record follows.
std::string TextOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return bytes.substr(0, bytes.find('\x1a'));
}

double SecondsToSpell(const OutputFormat& format, const std::vector<Screen>& pages, std::size_t& written) {
    auto start = std::chrono::steady_clock::now();
    for (const Screen& page : pages)
        format.spellPage(page, format.page, ByteSink{&written, Discard}, MarkSink{nullptr, NoMarks});
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: spelling_speed FOLDER [ROUNDS]\n");
        return 2;
    }
    int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 21;
    std::vector<Screen> pages;
    for (const auto& entry : std::filesystem::directory_iterator(argv[1])) {
        std::string name = entry.path().extension().string();
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        if (!entry.is_regular_file() || name != ".ans") continue;
        pages.push_back(MakeScreen(ScreenMode::Ansi));
        DrawBytes(pages.back(), TextOf(entry.path()));
    }
    if (pages.empty()) {
        std::fprintf(stderr, "spelling_speed: no .ans files in %s\n", argv[1]);
        return 1;
    }
    // Each page is spelled many times a round, so that a round takes long
    // enough to time.
    std::vector<Screen> batch;
    while (batch.size() < 2000) batch.insert(batch.end(), pages.begin(), pages.end());
    auto formats = OutputFormats();
    std::vector<std::vector<double>> times(formats.size());
    std::size_t written = 0;
    for (int round = 0; round < rounds; ++round)
        for (std::size_t f = 0; f < formats.size(); ++f)
            times[f].push_back(SecondsToSpell(*formats[f], batch, written));
    std::printf("%zu pages (%zu screens repeated), median of %d rounds, %zu bytes written\n", batch.size(),
                pages.size(), rounds, written);
    double avatar = 0;
    for (std::size_t f = 0; f < formats.size(); ++f) {
        std::nth_element(times[f].begin(), times[f].begin() + rounds / 2, times[f].end());
        double perPage = times[f][static_cast<std::size_t>(rounds / 2)] / static_cast<double>(batch.size());
        if (formats[f] == &avatarFormat) avatar = perPage;
        std::printf("%-8s %8.2f us a page  %5.2f x avt\n", std::string(formats[f]->name).c_str(), perPage * 1e6,
                    avatar > 0 ? perPage / avatar : 0.0);
    }
    return 0;
}
