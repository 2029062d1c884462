/*
 * Parses a SAUCE record by fixed byte offsets. ReadSauceFields cuts text through TextField and
 * ZeroEndedField and joins number bytes through Number, and SauceColumns then works on the parsed
 * fields alone. The record's size is not checked here, so the caller must pass all 128 bytes.
 */
#include "sauce/sauce_fields.h"

#include <cstddef>

namespace {

constexpr std::size_t commentLineSize = 64;
constexpr std::size_t commentIdSize = 5;  // "COMNT"

std::string TextField(std::string_view record, std::size_t offset, std::size_t size) {
    std::string_view field = record.substr(offset, size);
    // The explicit length 2 keeps the NUL in the set, as a plain literal would end before it.
    // Padding inside the text stays.
    std::size_t end = field.find_last_not_of(std::string_view(" \0", 2));
    return std::string(field.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

// A NUL-terminated field: what stands before its first NUL.
std::string ZeroEndedField(std::string_view record, std::size_t offset, std::size_t size) {
    std::string_view field = record.substr(offset, size);
    return std::string(field.substr(0, field.find('\0')));
}

std::uint32_t Number(std::string_view record, std::size_t offset, std::size_t size) {
    std::uint32_t value = 0;
    // Goes from the last byte to the first, so 50 00 gives 0050h = 80. The cast keeps bytes from
    // 80h up from turning negative.
    for (std::size_t i = size; i-- > 0;) value = value << 8 | static_cast<std::uint8_t>(record[offset + i]);
    return value;
}

}  // namespace

SauceFields ReadSauceFields(std::string_view record, std::string_view commentBlock) {
    SauceFields fields;
    fields.title = TextField(record, 7, 35);
    fields.artist = TextField(record, 42, 20);
    fields.group = TextField(record, 62, 20);
    fields.date = TextField(record, 82, 8);
    fields.fileSize = Number(record, 90, 4);
    fields.dataType = static_cast<std::uint8_t>(record[94]);
    fields.fileType = static_cast<std::uint8_t>(record[95]);
    for (std::size_t i = 0; i < fields.tInfo.size(); ++i)
        fields.tInfo[i] = static_cast<std::uint16_t>(Number(record, 96 + 2 * i, 2));
    fields.tFlags = static_cast<std::uint8_t>(record[105]);
    fields.iceColours = (fields.tFlags & 0x01) != 0;
    fields.fontName = ZeroEndedField(record, 106, 22);
    // Starts behind "COMNT". An empty block fails the first test, and an incomplete last line is
    // left out.
    for (std::size_t at = commentIdSize; at + commentLineSize <= commentBlock.size(); at += commentLineSize)
        fields.comments.push_back(TextField(commentBlock, at, commentLineSize));
    return fields;
}

int SauceColumns(const SauceFields& fields) {
    constexpr std::uint8_t ripScript = 3;
    if (fields.dataType != sauceCharacterData || fields.fileType == ripScript) return 0;
    return fields.tInfo[0];
}
