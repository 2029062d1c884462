#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "decoded_png.h"

// An animated GIF taken apart frame by frame: each frame's rectangle and
// delay, and the whole picture as it shows once the frame is drawn. The GIF's
// blocks are walked here; each frame's pixels are decoded by libgd, from a
// one-frame GIF made of the frame's own blocks.
struct GifFrame {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int delay = 0;      // centiseconds
    DecodedPng canvas;  // the picture after this frame, when asked for
};

struct DecodedGif {
    int width = 0;
    int height = 0;
    int loops = -1;  // from the looping extension: 0 forever; -1 without one
    std::vector<GifFrame> frames;
    DecodedPng last;    // the picture once every frame is drawn
    std::string error;  // empty when the bytes were read to their trailer
};

// Each frame's own picture is kept only with `everyPicture`, the last always.
DecodedGif DecodeGif(const std::string& gif, bool everyPicture = true);
