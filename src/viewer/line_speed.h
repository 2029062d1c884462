#pragma once

#include <array>
#include <cstdint>
#include <string>

// Art as a caller sees it arrive over a modem line: ten bits a byte (a start
// bit, eight data bits, a stop bit), so a line of N bit/s brings N/10 bytes a
// second. Time is counted in centiseconds, the unit of GIF delays.

// The speeds --baud takes, the common modem speeds.
constexpr std::array<int, 11> lineSpeeds = {300, 1200, 2400, 4800, 9600, 14400, 19200, 28800, 33600, 56000, 57600};
constexpr int defaultLineSpeed = 9600;

bool IsLineSpeed(int bitsPerSecond);
// The bytes that have arrived `centiseconds` after the first bit.
std::uint64_t BytesArrivedBy(int bitsPerSecond, std::uint64_t centiseconds);
// When the last of `bytes` bytes has arrived, in centiseconds, rounded up.
std::uint64_t ArrivalTime(int bitsPerSecond, std::uint64_t bytes);
// A time for people: "0.3 s", "42.0 s", "4 min 33.1 s", "2 h 5 min".
std::string Duration(std::uint64_t centiseconds);
