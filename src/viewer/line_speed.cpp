/*
 * Works out in whole numbers how many bytes a line has brought by a time, and when the last of
 * them is in. One rounds down and the other up, so that by ArrivalTime(speed, n) at least n bytes
 * have arrived.
 */
#include "viewer/line_speed.h"

#include <algorithm>

namespace {

constexpr std::uint64_t bitsPerByte = 10;
constexpr std::uint64_t centisecondsPerSecond = 100;

}  // namespace

bool IsLineSpeed(int bitsPerSecond) {
    return std::find(lineSpeeds.begin(), lineSpeeds.end(), bitsPerSecond) != lineSpeeds.end();
}

std::uint64_t BytesArrivedBy(int bitsPerSecond, std::uint64_t centiseconds) {
    return centiseconds * static_cast<std::uint64_t>(bitsPerSecond) / (bitsPerByte * centisecondsPerSecond);
}

std::uint64_t ArrivalTime(int bitsPerSecond, std::uint64_t bytes) {
    std::uint64_t perSecond = static_cast<std::uint64_t>(bitsPerSecond);
    return (bytes * bitsPerByte * centisecondsPerSecond + perSecond - 1) / perSecond;
}

std::string Duration(std::uint64_t centiseconds) {
    // Rounded before the unit is chosen, so that 5996 becomes 600 tenths and reads "1 min 0.0 s",
    // not "60.0 s".
    std::uint64_t tenths = (centiseconds + 5) / 10;
    auto seconds = [](std::uint64_t t) { return std::to_string(t / 10) + "." + std::to_string(t % 10) + " s"; };
    if (tenths < 600) return seconds(tenths);
    std::uint64_t minutes = tenths / 600;
    if (minutes < 60) return std::to_string(minutes) + " min " + seconds(tenths % 600);
    return std::to_string(minutes / 60) + " h " + std::to_string(minutes % 60) + " min";
}
