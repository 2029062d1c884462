#pragma once

#include <string>

#include "art_source/art_source.h"
#include "cli/reporter.h"
#include "screen/screen.h"

// A file drawn on the screen model by its kind (AVATAR for names ending in
// .avt, ANSI otherwise), read as the converter reads it: without its SAUCE
// record, up to a 0x1A, and no further than the page.
struct DrawnFile {
    ArtSource source;  // still open, its record read
    Screen screen;
};

// Draws the file; on failure reports it and returns false, the file closed.
bool DrawFile(const std::string& name, DrawnFile& drawn, Reporter& reporter);
// "kelvoran-view: NAME: reason", the name shown safely.
void ReportProblem(Reporter& reporter, const std::string& name, const std::string& reason);
// The rows a picture of the page shows: those drawn, and the whole screen a
// clear covers.
int PictureRows(const Page& page);
