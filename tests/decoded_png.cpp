/*
 * Decodes a PNG held in memory through gd into one flat list of pixels; if gd cannot read it, the
 * result keeps its default width of 0.
 */
#include "decoded_png.h"

#include <gd.h>

DecodedPng DecodePng(const std::string& png) {
    DecodedPng decoded;
    gdImagePtr image = gdImageCreateFromPngPtr(static_cast<int>(png.size()), const_cast<char*>(png.data()));
    if (image == nullptr) return decoded;
    decoded.width = gdImageSX(image);
    decoded.height = gdImageSY(image);
    decoded.pixels.reserve(static_cast<std::size_t>(decoded.width) * static_cast<std::size_t>(decoded.height));
    for (int y = 0; y < decoded.height; ++y) {
        for (int x = 0; x < decoded.width; ++x) {
            // Works for palette images too; the mask drops the alpha gd keeps above the colour
            // bits.
            decoded.pixels.push_back(static_cast<std::uint32_t>(gdImageGetTrueColorPixel(image, x, y)) & 0xffffff);
        }
    }
    gdImageDestroy(image);
    return decoded;
}
