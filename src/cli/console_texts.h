#pragma once

#include <cstdint>
#include <string>

#include "platform/console.h"

// PC palette numbers of the colours used.
enum Colour {
    blue = 1,
    green = 2,
    cyan = 3,
    magenta = 5,
    lightGrey = 7,
    lightGreen = 10,
    lightRed = 12,
    lightMagenta = 13,
    yellow = 14,
};

// The console texts of a run, in their colours.
void ShowBanner(Console& console);
void ShowUsage(Console& console);
// The forms and options, after the usage screen, for --help.
void ShowOptions(Console& console);
void ShowConversionHeader(Console& console, const std::string& sourceName, const std::string& destinationName);
void ShowCompletion(Console& console);

// How the art's bare line feeds (an LF with no CR right before it) were
// read, for the notes of both programs: "57 bare LFs read as new lines".
std::string BareLineFeedsRead(std::uint64_t count, bool asNewLines);

// The progress mark, code page 437 0xB1 (medium shade).
inline constexpr const char* consoleMark = "\u2592";
