#pragma once

#include "pictures/glyph_atlas.h"
#include "pictures/picture.h"
#include "screen/page.h"

// A page's picture made `width` pixels wide, its height scaled alike
// (rounded, at least 1): each pixel the average of the area it covers in the
// full picture at scale 1, stretched where the options say, so glyphs thin
// out to the mix of their colours instead of vanishing. Drawn from the cells
// with the atlas's glyphs, in one pass over the full picture's rows without
// holding them, and written as a truecolour PNG.
Picture PageThumbnail(const Page& page, int rows, const PictureOptions& options, int width, GlyphAtlas& atlas);
