/*
 * Collects console output in pending and writes it to one descriptor in large blocks. Texts and
 * colour sequences share that buffer, which keeps their order, and Append flushes it at a
 * threshold. Two flags stop output: interrupted once Ctrl-C has taken effect, broken once a write
 * has failed.
 */
#include "platform/console.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "base/attribute.h"
#include "platform/files.h"
#include "platform/signals.h"
#include "platform/terminal_names.h"

namespace {

constexpr std::size_t flushThreshold = 64 * 1024;

void Append(Console& console, std::string_view text) {
    console.pending.append(text);
    if (console.pending.size() >= flushThreshold) FlushConsole(console);
}

}  // namespace

Console OpenConsole() { return OpenConsoleOn(2); }

Console OpenConsoleOn(int fd) {
    Console console;
    console.fd = fd;
    console.colours = isatty(console.fd) == 1;
    // Append tests the size only after adding, so the buffer has room to run past the threshold.
    console.pending.reserve(flushThreshold * 2);
    return console;
}

void SetColour(Console& console, int colour) {
    if (!console.colours || console.interrupted) return;
    // "25" ends blinking: the PC console sets colour and blink together.
    char sequence[] = "\x1b[25;30m";
    // Colours 8 to 15 use the bright codes 90 to 97, the others 30 to 37: 12 gives '9' and then
    // the digit for PC colour 4.
    sequence[5] = colour >= 8 ? '9' : '3';
    sequence[6] = AnsiDigitOfPc(colour & 7);
    Append(console, sequence);
}

void WriteText(Console& console, std::string_view text) { WriteRepeatedText(console, text, 1); }

void WriteRepeatedText(Console& console, std::string_view text, std::size_t count) {
    if (BreakRequested()) ShowBreak(console);
    if (console.interrupted) return;
    // A long conversion hands over thousands of marks at a time: they are
    // appended in blocks of copies rather than one by one.
    constexpr std::size_t block = 256;
    std::string copies;
    for (std::size_t i = 0; i < std::min(count, block); ++i) copies.append(text);
    // 600 copies go out as two blocks of 256 and a rest of 88. Below 256 the loop does not run,
    // and copies holds just the count asked for.
    for (; count >= block; count -= block) Append(console, copies);
    Append(console, std::string_view(copies).substr(0, count * text.size()));
}

void WriteName(Console& console, std::string_view name) {
    if (!console.colours) return WriteText(console, name);
    WriteText(console, NameForTerminal(name));
}

void FlushConsole(Console& console) {
    if (console.unixLineEnds) std::erase(console.pending, '\r');
    int error = console.broken ? 0 : WriteAllBytes(console.fd, console.pending.data(), console.pending.size());
    // Cleared after a failure too, so a broken console does not pile up text.
    console.pending.clear();
    if (error == 0) return;
    console.broken = true;
    // Ctrl-C while the console itself waits: "^C" could not reach it either.
    if (error == EINTR) console.interrupted = true;
}

void FlushConsoleBeforeWait(Console& console) {
    if (BreakRequested()) ShowBreak(console);
    FlushConsole(console);
}

void ShowBreak(Console& console) {
    if (console.interrupted) return;
    // The flag is set after this, and later text and colour calls then return early; the "^C"
    // itself waits in pending for the next flush.
    Append(console, "^C\r\n");
    console.interrupted = true;
}

void CloseConsole(Console& console) {
    // Added to pending directly, because SetColour does nothing after a break and the terminal
    // would keep the last colour.
    if (console.colours) console.pending.append("\x1b[39m");
    FlushConsole(console);
}
