#pragma once

#include <string>

#include "frontend/sauce_record.h"
#include "platform/console.h"
#include "platform/files.h"
#include "screen/screen.h"

// The screen engine in two steps, so that art too tall for the page is
// refused before anything is created: the source's text drawn on the screen
// model, then the finished page written as the destination.
// Returns the source's SAUCE record, to be kept behind the page.
SauceRecord DrawSource(SourceFile& source, Screen& screen, Console& console);
// Opens the destination, writes the page and the record into it and closes
// both files. A failed file operation ends the program with the fatal report;
// a destination that turns out to be the source ends it as a user error.
void WriteScreenFile(SourceFile& source, const Screen& screen, const SauceRecord& sauce,
                     const std::string& destinationName, Console& console);
