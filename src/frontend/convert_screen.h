#pragma once

#include <optional>
#include <string>

#include "art_source/art_source.h"
#include "cli/reporter.h"
#include "frontend/conversion_notes.h"
#include "screen/screen.h"

// The screen engine in two steps, so that art too tall for the page is
// refused before anything is created: the source's text drawn on the screen
// model, then the finished page written as the destination.
// Reads the source's record, to be kept behind the page, and draws its text;
// a run that cannot go on returns how it ends (art too tall: userErrorStatus,
// told on the console in the DOS style only).
std::optional<RunEnd> DrawSource(ArtSource& source, Screen& screen, Reporter& reporter);
// Opens the destination, writes the page and the record into it and closes
// both files; a destination that turns out to be the source is refused.
RunEnd WriteScreenFile(ArtSource& source, const Screen& screen, const std::string& destinationName, Reporter& reporter,
                       ConversionNotes& notes);
