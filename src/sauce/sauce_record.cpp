/*
 * Splits the tail of a file into text and SAUCE data, and builds the trailer for the converted
 * text. FindSauceRecord works backwards from the end: record, comment block, end-of-text byte.
 * CountWritten has to see all the output before SauceTrailer, which takes the new size and the
 * last byte from it.
 */
#include "sauce/sauce_record.h"

#include "base/control_bytes.h"

namespace {

// Places within the record.
constexpr std::size_t fileSizeField = 90;  // 4 bytes, little-endian
constexpr std::size_t dataTypeField = 94;
constexpr std::size_t fileTypeField = 95;
constexpr std::size_t commentCountField = 104;

}  // namespace

SauceRecord FindSauceRecord(std::uint64_t tailOffset, std::string_view tail) {
    SauceRecord sauce;
    if (tail.size() < sauceRecordSize) return sauce;
    std::size_t recordStart = tail.size() - sauceRecordSize;
    std::string_view record = tail.substr(recordStart);
    if (!record.starts_with("SAUCE00")) return sauce;

    sauce.found = true;
    sauce.record = record;
    std::size_t textEnd = recordStart;
    std::size_t lines = static_cast<std::uint8_t>(record[commentCountField]);
    // "COMNT" and its lines: 2 lines take 5 + 128 = 133 bytes.
    std::size_t blockSize = 5 + 64 * lines;
    // A count with no block in front of it names no comments: those bytes are text.
    if (lines > 0 && blockSize <= recordStart && tail.substr(recordStart - blockSize).starts_with("COMNT")) {
        textEnd = recordStart - blockSize;
        sauce.comments = tail.substr(textEnd, blockSize);
    }
    // Takes off one end-of-text byte at most; an earlier one stays text.
    if (textEnd > 0 && tail[textEnd - 1] == endOfText) --textEnd;
    sauce.textLength = tailOffset + textEnd;
    sauce.fields = ReadSauceFields(sauce.record, sauce.comments);
    return sauce;
}

void CountWritten(WrittenText& text, const std::uint8_t* data, std::size_t size) {
    // An empty write must leave lastByte alone, and it has no last byte to read.
    if (size == 0) return;
    text.length += size;
    text.lastByte = data[size - 1];
}

// Needs a found record, since bytes are patched in place at 90 to 95.
std::string SauceTrailer(const SauceRecord& sauce, const WrittenText& text, std::uint8_t dataType,
                         std::uint8_t fileType) {
    bool marked = text.length > 0 && text.lastByte == endOfText;
    std::string trailer = marked ? "" : std::string(1, endOfText);
    trailer += sauce.comments;
    std::string record = sauce.record;
    // The field holds 32 bits; a longer text keeps its low bits.
    std::uint64_t size = marked ? text.length - 1 : text.length;
    // Low byte first: 1234h is stored as 34 12 00 00.
    for (std::size_t i = 0; i < 4; ++i) record[fileSizeField + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
    record[dataTypeField] = static_cast<char>(dataType);
    record[fileTypeField] = static_cast<char>(fileType);
    return trailer + record;
}
