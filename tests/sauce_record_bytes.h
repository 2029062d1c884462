#pragma once

#include <cstdint>
#include <string>

// The 128 bytes of a SAUCE record for art of 80 x 25: DataType, FileType 1,
// TFlags and the font name (TInfoS) as given.
inline std::string SauceRecordBytes(std::uint8_t dataType, std::uint8_t flags, const std::string& font,
                                    std::size_t size) {
    std::string record = "SAUCE00" + std::string(35 + 20 + 20, ' ') + "20260101";
    for (int i = 0; i < 4; ++i) record += static_cast<char>((size >> (8 * i)) & 0xff);
    record += static_cast<char>(dataType);
    record += '\x01';
    record += std::string("\x50\x00\x19\x00\x00\x00\x00\x00", 8);  // 80 x 25
    record += '\0';
    record += static_cast<char>(flags);
    record += font + std::string(22 - font.size(), '\0');
    return record;
}
