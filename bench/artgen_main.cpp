// Writes generated art to standard output: artgen KIND BYTES [SEED].
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "art_generator.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s art-like|plain-text|colour-only|cleared-lines BYTES [SEED]\n", argv[0]);
        return 2;
    }
    ArtKind kind = ArtKind::ArtLike;
    if (std::strcmp(argv[1], "plain-text") == 0) kind = ArtKind::PlainText;
    if (std::strcmp(argv[1], "colour-only") == 0) kind = ArtKind::ColourOnly;
    if (std::strcmp(argv[1], "cleared-lines") == 0) kind = ArtKind::ClearedLines;
    std::size_t size = std::strtoull(argv[2], nullptr, 10);
    std::uint64_t seed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1;
    // In slices, so that a large file needs no more memory than a small one.
    const std::size_t slice = 1 << 22;
    for (std::size_t done = 0, part = 0; done < size; done += slice, ++part) {
        std::size_t length = size - done < slice ? size - done : slice;
        std::string bytes = GenerateArt(kind, length, seed * 1000003 + part);
        std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    }
    return 0;
}
