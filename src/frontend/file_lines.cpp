/*
 * Builds the text the many-file forms show: a line per file, a progress line and a summary. Count
 * chooses the singular or plural for these texts, and Notes puts the non-zero counts behind the
 * sizes. ShowProgress leaves its line open, so ClearProgress has to run before other text is
 * written.
 */
#include "frontend/file_lines.h"

namespace {

// Only 1 takes the singular, so 0 gives "0 files".
std::string Count(std::uint64_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string Notes(const ConversionNotes& notes) {
    std::string text;
    // The first note is set off from the sizes by "; " and later ones by ", ". With all counts
    // zero the text stays empty and the closing bracket follows "bytes" directly.
    auto add = [&text](const std::string& note) { text += (text.empty() ? "; " : ", ") + note; };
    if (notes.keptSequences > 0) add(Count(notes.keptSequences, "sequence", "sequences") + " kept as ANSI");
    if (notes.rawControls > 0) add(Count(notes.rawControls, "raw 0C/16/19 byte", "raw 0C/16/19 bytes") + " copied");
    if (notes.undrawableCells > 0) add(Count(notes.undrawableCells, "cell", "cells") + " not drawable");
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

void ShowProgress(Console& console, std::size_t done, std::size_t all, std::uint64_t bytes) {
    if (!console.colours) return;
    // The return and the erase code clear the old line, so a shorter text leaves no remains of a
    // longer one. Without a line end, the flush is what makes it appear.
    WriteText(console, "\r\x1b[K" + std::to_string(done) + " of " + std::to_string(all) + " files, " +
                           std::to_string(bytes) + " bytes");
    FlushConsole(console);
}

void ClearProgress(Console& console) {
    // The same test as in ShowProgress: where no progress was shown, no control codes are written.
    if (console.colours) WriteText(console, "\r\x1b[K");
}

void ShowSummary(Console& console, std::size_t converted, std::size_t all, std::uint64_t sourceBytes,
                 std::uint64_t destinationBytes) {
    // The noun follows the total, so a single file that failed gives "0 of 1 file".
    std::string files = converted == all ? Count(all, "file", "files")
                                         : std::to_string(converted) + " of " + Count(all, "file", "files");
    WriteText(console, "kelvoran: " + files + " converted (" + std::to_string(sourceBytes) + " -> " +
                           std::to_string(destinationBytes) + " bytes)\n");
}
