#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// DataType 1: character art (ANSI, AVATAR and their kin), whose TInfo1 is its width.
constexpr std::uint8_t sauceCharacterData = 1;

// The fields of a SAUCE record, read from its 128 bytes. Text fields lose the
// blanks and NULs they are padded with; numbers are little-endian in the record.
struct SauceFields {
    std::string title;   // 35 bytes
    std::string artist;  // 20 bytes
    std::string group;   // 20 bytes
    std::string date;    // 8 bytes, CCYYMMDD
    std::uint32_t fileSize = 0;
    std::uint8_t dataType = 0;
    std::uint8_t fileType = 0;
    std::array<std::uint16_t, 4> tInfo{};  // TInfo1-4: for character art, width and height first
    std::uint8_t tFlags = 0;
    bool iceColours = false;            // TFlags bit 0: attribute bit 7 is a bright background, not blink
    std::string fontName;               // TInfoS, 22 bytes
    std::vector<std::string> comments;  // the comment block's 64-byte lines
};

// record: the 128 bytes that begin with "SAUCE00"; commentBlock: "COMNT" and
// its lines, or empty.
SauceFields ReadSauceFields(std::string_view record, std::string_view commentBlock);

// The columns the art was made for: TInfo1 of character art (but RIPscript,
// whose TInfo1 counts pixels), or 0 when the record gives none.
int SauceColumns(const SauceFields& fields);
