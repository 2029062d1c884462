#pragma once

#include <string>
#include <vector>

#include "base/byte_sink.h"
#include "screen/screen.h"

// The screen as UTF-8 text with 16-colour SGR sequences for a terminal:
// bold is the bright foreground; colours are reset at the end of every line.
// The rows shown are RowsToShow's, so that a cleared screen is a whole one.

struct ViewLook {
    // iCE colours: the blink bit is a bright background (SGR 100-107), as
    // such art is meant to be seen; otherwise it blinks.
    bool iceColours = false;
    // Cells shown in reverse video, per cell (row * markedColumns + column); empty for none.
    std::vector<bool> marked;
    int markedColumns = 0;
};

// Written a row at a time, so that a tall page needs no copy of its text.
void WriteScreenView(const Screen& screen, const ViewLook& look, const ByteSink& sink);
std::string RenderScreen(const Screen& screen, const ViewLook& look = {});
