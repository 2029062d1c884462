/*
 * Turns the counters of finished conversions into single strings for the console. The file line
 * and the summary share one singular-or-plural helper, and the notes behind the sizes are gathered
 * in one string first. The progress line has no line end, so ClearProgress has to run before other
 * text is written, or that text would continue the same line.
 */
#include "frontend/file_lines.h"

#include "cli/console_texts.h"

namespace {

std::string Count(std::uint64_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Empty when every count is zero, so the sizes are followed directly by the closing bracket. The
// first note that counts opens with "; " and later ones with ", ": 12 kept sequences and 1 Ctrl-Z
// give "; 12 sequences kept as ANSI, 1 Ctrl-Z (1A) inside".
std::string Notes(const ConversionNotes& notes) {
    std::string text;
    auto add = [&text](std::uint64_t count, const char* one, const char* many) {
        if (count > 0) text += (text.empty() ? "; " : ", ") + Count(count, one, many);
    };
    const TranslationNotes& translation = notes.translation;
    add(translation.keptSequences, "sequence kept as ANSI", "sequences kept as ANSI");
    add(translation.rawCodes, "raw 0C/16/19 byte copied", "raw 0C/16/19 bytes copied");
    add(translation.ctrlZ, "Ctrl-Z (1A) inside", "Ctrl-Zs (1A) inside");
    add(translation.bareLineFeeds, "bare LF", "bare LFs");
    const EncodedPage& page = notes.page;
    add(page.undrawableCells, "cell not drawable", "cells not drawable");
    add(page.ctrlZCodes, "code holds a Ctrl-Z (1A)", "codes hold a Ctrl-Z (1A)");
    add(page.lineCodes, "code holds 0A/0D", "codes hold 0A/0D");
    // This wording depends on a flag as well as the count, so it bypasses add and has to choose
    // its separator itself.
    if (notes.bareLineFeedsRead > 0)
        text += (text.empty() ? "; " : ", ") + BareLineFeedsRead(notes.bareLineFeedsRead, !notes.bareLineFeedsDown);
    return text;
}

}  // namespace

void ShowFileLine(Console& console, const std::string& sourceName, const std::string& destinationName,
                  const ConversionNotes& notes) {
    WriteName(console, sourceName);
    WriteText(console, " -> ");
    WriteName(console, destinationName);
    WriteText(console, " (" + std::to_string(notes.sourceBytes) + " -> " + std::to_string(notes.destinationBytes) +
                           " bytes" + Notes(notes) + ")\n");
}

bool ShowsProgress(const Console& console) { return console.colours; }

void ShowProgress(Console& console, std::size_t done, std::size_t all, std::uint64_t bytes) {
    if (!ShowsProgress(console)) return;
    // The carriage return goes back to the line's start and ESC [K erases to its end, so a shorter
    // text leaves no tail of the longer one before it.
    WriteText(console, "\r\x1b[K" + std::to_string(done) + " of " + std::to_string(all) + " files, " +
                           std::to_string(bytes) + " bytes");
    FlushConsole(console);
}

void ClearProgress(Console& console) {
    if (ShowsProgress(console)) WriteText(console, "\r\x1b[K");
}

void ShowSummary(Console& console, std::size_t converted, std::size_t all, std::uint64_t sourceBytes,
                 std::uint64_t destinationBytes) {
    // The plural follows the total, not the converted count: 0 of 1 gives "0 of 1 file".
    std::string files = converted == all ? Count(all, "file", "files")
                                         : std::to_string(converted) + " of " + Count(all, "file", "files");
    WriteText(console, "kelvoran: " + files + " converted (" + std::to_string(sourceBytes) + " -> " +
                           std::to_string(destinationBytes) + " bytes)\n");
}
