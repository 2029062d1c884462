#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "conversion/conversion_notes.h"
#include "platform/console.h"

// The console of the forms made for many files: a line per file converted,
// "art/MENU.ANS -> out/MENU.avt (33012 -> 20517 bytes)", with the notes that
// matter behind the sizes ("; 12 sequences kept as ANSI, 3 raw 0C/16/19 bytes
// copied, 1 Ctrl-Z (1A) inside, 40 bare LFs", or "; 2 cells not drawable, 3
// codes hold 0A/0D"); on a terminal a progress line rewritten in place; a
// summary line at the end.
void ShowFileLine(Console& console, const std::string& sourceName, const std::string& destinationName,
                  const ConversionNotes& notes);
// Whether the console shows a progress line: on a terminal only.
bool ShowsProgress(const Console& console);
// "12 of 128 files, 402118 bytes", on a terminal only, without a line end.
void ShowProgress(Console& console, std::size_t done, std::size_t all, std::uint64_t bytes);
// Takes the progress line away, so that the next text starts the line.
void ClearProgress(Console& console);
// "kelvoran: 126 of 128 files converted (4210332 -> 2551023 bytes)".
void ShowSummary(Console& console, std::size_t converted, std::size_t all, std::uint64_t sourceBytes,
                 std::uint64_t destinationBytes);
