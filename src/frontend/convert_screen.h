#pragma once

#include <string>

#include "platform/console.h"
#include "platform/files.h"
#include "screen/screen.h"

// The screen engine in two steps, so that art too tall for the page is
// refused before anything is created: the whole source drawn on the screen
// model, then the finished page written as the destination.
void DrawSource(SourceFile& source, Screen& screen, Console& console);
// Creates the destination, writes the page into it and closes both files.
// A failed file operation ends the program with the fatal report.
void WriteScreenFile(SourceFile& source, const Screen& screen, const std::string& destinationName, Console& console);
