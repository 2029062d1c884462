#pragma once

#include <string>
#include <string_view>

// The colour console of the PC, played by standard error. Texts are UTF-8;
// colours are PC palette numbers 0-15 and become SGR sequences only when
// standard error is a terminal.
struct Console {
    int fd = 2;
    bool colours = false;  // standard error is a terminal
    bool broken = false;   // a write failed: further output is dropped
    // Ctrl-C took effect at a console output: "^C" and a line end were the
    // last text, and the run is to end with status 255.
    bool interrupted = false;
    std::string pending;        // buffered output, written out in large blocks
    bool unixLineEnds = false;  // CR LF written as LF, for a text read by Unix tools
};

Console OpenConsole();
// The same on another descriptor (standard output for --help).
Console OpenConsoleOn(int fd);
void SetColour(Console& console, int colour);
// Every text write is a console output, where a pending Ctrl-C takes effect:
// nothing is written after it.
void WriteText(Console& console, std::string_view text);
// A file name: on a terminal its control bytes are shown as "?".
void WriteName(Console& console, std::string_view name);
// The same text count times over, as one console output.
void WriteRepeatedText(Console& console, std::string_view text, std::size_t count);
void FlushConsole(Console& console);
// Writes out what is buffered before the program waits for a file, so the
// user sees everything so far; this is a console output, too.
void FlushConsoleBeforeWait(Console& console);
// Ctrl-C taking effect, once: "^C" and a line end, and nothing after them.
void ShowBreak(Console& console);
// Gives the terminal its default foreground back and writes everything out.
void CloseConsole(Console& console);
