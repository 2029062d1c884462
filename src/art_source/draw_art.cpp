/*
 * Feeds a source's text to the screen model in pieces of up to 65,536 bytes until the text, the
 * page or a failed read ends it.
 */
#include "art_source/draw_art.h"

#include <array>
#include <cstdint>
#include <string_view>

DrawnArt DrawArt(ArtSource& source, Screen& screen) {
    DrawnArt drawn;
    std::array<std::uint8_t, 65536> buffer;
    while (!TextEnded(screen) && !WentPastPage(screen)) {
        std::size_t count = 0;
        drawn.failure = ReadArtText(source, buffer.data(), buffer.size(), count);
        if (Failed(drawn.failure) || count == 0) break;
        DrawBytes(screen, std::string_view(reinterpret_cast<const char*>(buffer.data()), count));
    }
    // After a failed read the text is incomplete, so the screen isn't told that it ended.
    if (!Failed(drawn.failure)) EndOfBytes(screen);
    drawn.pastPage = WentPastPage(screen);
    return drawn;
}
