#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A PNG file decoded to 0xRRGGBB pixels, row after row; width 0 when the
// bytes are no PNG.
struct DecodedPng {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t At(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
};

DecodedPng DecodePng(const std::string& png);

// The 16 colours of the VGA text palette in PC attribute order.
constexpr std::uint32_t vgaPalette[16] = {0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa,
                                          0xaa5500, 0xaaaaaa, 0x555555, 0x5555ff, 0x55ff55, 0x55ffff,
                                          0xff5555, 0xff55ff, 0xffff55, 0xffffff};
