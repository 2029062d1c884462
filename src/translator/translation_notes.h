#pragma once

#include <cstdint>

// What the default engine's output holds that a reader or a sender may take
// otherwise than the source meant, counted by the code that writes it.
struct TranslationNotes {
    std::uint64_t keptSequences = 0;  // escape sequences copied as they stand
    std::uint64_t rawCodes = 0;       // plain 0C, 16 and 19 bytes copied: an AVATAR/0 reader acts on them
    std::uint64_t ctrlZ = 0;          // bytes 1A with more bytes after them: a sender may stop there
    std::uint64_t bareLineFeeds = 0;  // bytes 0A not right after a 0D: a sender may make them CR LF

    bool operator==(const TranslationNotes&) const = default;
};
