#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/byte_sink.h"
#include "pictures/palette.h"
#include "pictures/picture.h"
#include "screen/page.h"

// An animated GIF of a page as it changes, written to a sink frame by frame.
// The caller shows the page at rising times; a page that looks as the last
// frame left it only lengthens that frame, and a changed one becomes a frame
// of the rectangle around its changed cells. One frame is held back until
// the next change gives its delay, so memory stays within the first frame's
// full picture and one frame.

// Without iCE colours the blink bit blinks: the glyph shows in one phase,
// only the background in the other.
enum class BlinkPhase { Shown, Hidden };

struct GifAnimation {
    ByteSink sink;
    PictureOptions options;
    int rows = 0;                  // of the picture; the page's rows past it are not shown
    int columns = defaultColumns;  // of the picture, the page's width
    std::vector<Cell> shown;       // what the frames so far show, rows x columns
    Palette colours{};             // the one colour table
    void* pending = nullptr;       // the frame held back, a gdImagePtr
    int pendingLeft = 0;           // in pixels
    int pendingTop = 0;
    int pendingSince = 0;  // centiseconds
    std::string written;   // GIF bytes waiting to go to the sink
    std::string error;     // the first failure; nothing more is drawn after it
};

// Starts the animation of a picture `rows` rows tall and `columns` wide with
// a frame of the empty black screen at time 0. The pixels stay square: a
// stretched picture is resampled as a whole, which frames of rectangles
// cannot be.
GifAnimation BeginGif(ByteSink sink, int rows, int columns, const PictureOptions& options);
// The page as shown from `centiseconds` on (not before the previous call).
void ShowPage(GifAnimation& animation, const Page& page, int centiseconds, BlinkPhase phase);
// The last frame lasts until `centiseconds`; the animation then starts over.
// Returns the first failure, or nothing.
std::string FinishGif(GifAnimation& animation, int centiseconds);
// Frees what an animation holds when it ends without FinishGif.
void DropGif(GifAnimation& animation);
