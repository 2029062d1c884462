/*
 * Learns the 16 colours by drawing one row of spaces, each on its own background, and sampling a
 * pixel of each cell.
 */
#include "pictures/palette.h"

#include <gd.h>

#include "pictures/cell_grid.h"

bool ReadPalette(Palette& colours) {
    CellGrid grid;
    grid.columns = static_cast<int>(colours.size());
    for (int colour = 0; colour < grid.columns; ++colour) grid.bytes.append({' ', static_cast<char>(colour << 4)});
    Picture picture = DrawCellGrid(grid, PictureOptions{true, 8, 1});
    if (!picture.error.empty()) return false;
    gdImagePtr image =
        gdImageCreateFromPngPtr(static_cast<int>(picture.png.size()), const_cast<char*>(picture.png.data()));
    if (image == nullptr) return false;
    for (std::size_t colour = 0; colour < colours.size(); ++colour) {
        // Cells are 8 pixels wide at scale 1, so colour 9, drawn with attribute 0x90, is sampled
        // at x = 72.
        int pixel = gdImageGetPixel(image, static_cast<int>(colour) * 8, 0);
        colours[colour] = gdTrueColor(gdImageRed(image, pixel), gdImageGreen(image, pixel), gdImageBlue(image, pixel));
    }
    gdImageDestroy(image);
    return true;
}
