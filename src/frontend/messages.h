#pragma once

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
// The options, after the usage screen, for --help.
void ShowOptions(Console& console);
// In the colour in force: the run sets light red before its checks.
void ShowError(Console& console, const char* message);
// The same-file message in light red where the destination is opened, after
// the header, and the end of the program as a user error.
[[noreturn]] void RefuseSameFile(Console& console);
void ShowConversionHeader(Console& console, const std::string& sourceName, const std::string& destinationName);
void ShowCompletion(Console& console);

// The user errors and their exit status: a script must not take them for success.
inline constexpr const char* sameFileError = "Error, file cannot overwrite itself.";
inline constexpr const char* openSourceError = "Error opening source file!";
inline constexpr const char* ansiDestinationError = "Error, destination is an ANSI file.";
inline constexpr const char* artTooTallError = "Error, art too tall for --screen.";
inline constexpr int userErrorStatus = 1;

// The progress mark, code page 437 0xB1 (medium shade).
inline constexpr const char* consoleMark = "\u2592";
