#pragma once

#include "art_source/art_source.h"
#include "screen/screen.h"

struct DrawnArt {
    FileFailure failure;
    bool pastPage = false;  // the art drew or erased below the page's last row
};

// Draws the source's text on the screen model, up to the first 0x1A outside a
// code (nothing after it is read) or until the art has gone past the page,
// where drawing stops, so that an endless source ends too.
DrawnArt DrawArt(ArtSource& source, Screen& screen);
