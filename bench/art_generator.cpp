/*
 * Builds test input by appending small random pieces to one string until it reaches the wanted
 * size, then cutting it to the exact length. A single generator seeded by the caller decides
 * everything, so adding, dropping or reordering a draw changes all bytes after it. The append
 * helpers keep no state of their own: the column and line counts live in GenerateArt and are
 * passed by reference from piece to piece.
 */
#include "art_generator.h"

namespace {

// splitmix64: small, fast and fully specified, so every platform agrees.
struct Random {
    std::uint64_t state;
    std::uint64_t Next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Takes one step of the generator and gives 0 to n - 1; n must not be 0.
    unsigned Below(unsigned n) { return static_cast<unsigned>(Next() % n); }
};

// Printable code page 437 text: ASCII, line drawing and shades.
char TextByte(Random& random) {
    static const char glyphs[] =
        " .,:;-=+*#abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
        "\xb0\xb1\xb2\xdb\xdc\xdf\xc4\xcd\xb3\xba\xc9\xbb\xc8\xbc\xda\xbf\xc0\xd9\xfe";
    // sizeof counts the literal's closing NUL, so the 1 taken off keeps a 00 from being drawn.
    return glyphs[random.Below(sizeof glyphs - 1)];
}

// One draw picks the leading attributes, the next the foreground 30 to 37, and half the time a
// background 40 to 47 follows. Form "0;1;" with digits 1 and 4 gives ESC[0;1;31;44m, 12 bytes, the
// longest there is.
void AppendColour(std::string& out, Random& random) {
    static const char* const forms[] = {"0;", "1;", "0;1;", "", "5;", "0;5;"};
    out += "\x1b[";
    out += forms[random.Below(6)];
    out += static_cast<char>('0' + 3);
    out += static_cast<char>('0' + random.Below(8));
    if (random.Below(2)) {
        out += ";4";
        out += static_cast<char>('0' + random.Below(8));
    }
    out += 'm';
}

// A run length the way screens have them: mostly short, sometimes a full line or more.
std::size_t RunLength(Random& random) {
    unsigned roll = random.Below(100);
    if (roll < 60) return 1 + random.Below(3);
    if (roll < 90) return 4 + random.Below(20);
    if (roll < 99) return 24 + random.Below(60);
    return 80 + random.Below(400);
}

// The roll is in thousandths: 380 colours, 15 moves, 1 clear or home, 2 positions, 122 runs, 480
// single glyphs. Only runs and glyphs raise the column, so it counts what was drawn since the last
// line end, not where a cursor would stand.
void AppendArtLike(std::string& out, Random& random, std::size_t& column) {
    unsigned roll = random.Below(1000);
    if (roll < 380) {
        AppendColour(out, random);
    } else if (roll < 395) {
        static const char* const moves[] = {"\x1b[A",  "\x1b[1B", "\x1b[C", "\x1b[D",
                                            "\x1b[5C", "\x1b[K",  "\x1b[s", "\x1b[u"};
        out += moves[random.Below(8)];
    } else if (roll < 396) {
        out += random.Below(2) ? "\x1b[2J" : "\x1b[H";
    } else if (roll < 398) {
        out += "\x1b[" + std::to_string(1 + random.Below(25)) + ";" + std::to_string(1 + random.Below(80)) +
               (random.Below(2) ? "f" : "H");
    } else if (roll < 520) {
        std::size_t length = RunLength(random);
        out.append(length, random.Below(3) ? ' ' : "\xdb\xb0\xb1\xb2\xc4\xcd"[random.Below(6)]);
        column += length;
    } else {
        out += TextByte(random);
        ++column;
    }
    if (column >= 80) {
        out += "\r\n";
        column = 0;
    }
}

void AppendPlainText(std::string& out, Random& random, std::size_t& column) {
    if (random.Below(10) == 0)
        out.append(2 + random.Below(4), ' ');
    else
        out += TextByte(random);
    // The column rises by one a call, so a line is 80 pieces, be they glyphs or gaps of 2 to 5
    // spaces.
    if (++column >= 80) {
        out += "\r\n";
        column = 0;
    }
}

void AppendClearedLine(std::string& out, Random& random, std::size_t& lines) {
    if (lines++ % 9000 == 0) out += "\x1b[2J";
    for (unsigned length = 20 + random.Below(60); length > 0; --length) out += TextByte(random);
    out += "\r\n";
}

}  // namespace

std::string GenerateArt(ArtKind kind, std::size_t size, std::uint64_t seed) {
    Random random{seed};
    std::string out;
    // The longest piece is a run of 479 bytes with CR LF, 481 in all, so the last one fits without
    // a reallocation.
    out.reserve(size + 512);
    std::size_t column = 0;
    std::size_t lines = 0;
    while (out.size() < size) {
        switch (kind) {
            case ArtKind::ArtLike: AppendArtLike(out, random, column); break;
            case ArtKind::PlainText: AppendPlainText(out, random, column); break;
            case ArtKind::ColourOnly: AppendColour(out, random); break;
            case ArtKind::ClearedLines: AppendClearedLine(out, random, lines); break;
        }
    }
    // The cut may fall inside an escape sequence or between CR and LF.
    out.resize(size);
    return out;
}

const char* ArtKindName(ArtKind kind) {
    switch (kind) {
        case ArtKind::ArtLike: return "art-like";
        case ArtKind::PlainText: return "plain-text";
        case ArtKind::ColourOnly: return "colour-only";
        case ArtKind::ClearedLines: return "cleared-lines";
    }
    return "unknown";
}
