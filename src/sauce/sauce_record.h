#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "sauce/sauce_fields.h"

// The SAUCE record that art archives, viewers and editors read at the end of a
// screen: a 0x1A, an optional comment block ("COMNT" and 64-byte lines) and
// 128 bytes that begin with "SAUCE00". The converter keeps it, describing the
// converted file, instead of converting it as text.

constexpr std::size_t sauceRecordSize = 128;
// The end-of-text byte, the largest comment block (255 lines) and the record:
// the most of a file's end that can belong to a record.
constexpr std::size_t sauceTailSize = 1 + 5 + 64 * 255 + sauceRecordSize;

struct SauceRecord {
    bool found = false;
    // Bytes of the source, from its start, that are converted as text.
    std::uint64_t textLength = std::numeric_limits<std::uint64_t>::max();
    std::string comments;  // the comment block as read, empty when there is none
    std::string record;    // the 128 bytes as read
    SauceFields fields;    // read from the record and the comment block
};

// What the converted text ended like, counted as it was written.
struct WrittenText {
    std::uint64_t length = 0;
    std::uint8_t lastByte = 0;
};

// Finds the record in the last bytes of a file; tailOffset is where in the file
// the tail starts. Without a record the whole file is text.
SauceRecord FindSauceRecord(std::uint64_t tailOffset, std::string_view tail);
void CountWritten(WrittenText& text, const std::uint8_t* data, std::size_t size);
// The record's FileType for character data.
constexpr std::uint8_t sauceAsciiFileType = 0;
constexpr std::uint8_t sauceAnsiFileType = 1;
constexpr std::uint8_t saucePcBoardFileType = 4;
constexpr std::uint8_t sauceAvatarFileType = 5;

// What follows the converted text: 0x1A unless the text already ends with one,
// the comment block, and the record made to describe the converted text as
// data of the type and file type.
std::string SauceTrailer(const SauceRecord& sauce, const WrittenText& text, std::uint8_t dataType,
                         std::uint8_t fileType);
