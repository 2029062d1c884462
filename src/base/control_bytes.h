#pragma once

#include <cstdint>

// The control bytes that ANSI art and AVATAR/0 codes are made of.
constexpr std::uint8_t escape = 0x1B;
constexpr std::uint8_t endOfText = 0x1A;  // Ctrl-Z: a text file ends here

// AVATAR/0: 0C clears the screen, 19 c n repeats c n times, 16 starts a command.
constexpr std::uint8_t avatarClear = 0x0C;
constexpr std::uint8_t avatarRepeat = 0x19;
constexpr std::uint8_t avatarCommand = 0x16;
// The byte after 16.
constexpr std::uint8_t avatarSetAttribute = 0x01;
constexpr std::uint8_t avatarBlinkOn = 0x02;
constexpr std::uint8_t avatarUp = 0x03;
constexpr std::uint8_t avatarDown = 0x04;
constexpr std::uint8_t avatarLeft = 0x05;
constexpr std::uint8_t avatarRight = 0x06;
constexpr std::uint8_t avatarClearToEndOfLine = 0x07;
constexpr std::uint8_t avatarPosition = 0x08;

// The bytes that start an AVATAR/0 code wherever they stand.
constexpr bool IsAvatarCode(std::uint8_t byte) {
    return byte == avatarClear || byte == avatarCommand || byte == avatarRepeat;
}

constexpr std::uint8_t carriageReturn = 0x0D;
constexpr std::uint8_t lineFeed = 0x0A;

// Bytes a file sender may act on inside a code: it stops at a Ctrl-Z, and
// may turn LF (or CR) into CR LF.
constexpr bool IsSendersByte(std::uint8_t byte) {
    return byte == endOfText || byte == lineFeed || byte == carriageReturn;
}

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
