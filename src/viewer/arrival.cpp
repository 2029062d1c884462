/*
 * Draws art onto a screen in ticks, at each one just the bytes that the line speed has brought by
 * then, and shows the screen to a watcher after it. The buffer is refilled whenever it runs dry,
 * also in mid-tick, so reads and ticks need not line up. A failed read returns at once, without a
 * further look.
 */
#include "viewer/arrival.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "viewer/line_speed.h"

ArrivalEnd DrawArrival(ArtSource& source, Screen& screen, int bitsPerSecond, ArrivalWatcher watch, void* context) {
    ArrivalEnd end;
    std::array<std::uint8_t, 65536> buffer;
    std::size_t held = 0;  // bytes in the buffer
    std::size_t at = 0;    // the next one to draw
    bool textDone = false;
    if (!watch(context, screen, 0)) return end.stopped = true, end;
    for (std::uint64_t time = arrivalTick; !textDone; time += arrivalTick) {
        // The total since the start, not the share of one tick, so rounding does not add up: 300
        // bit/s gives 1 byte by time 5 and 3 by time 10.
        std::uint64_t due = BytesArrivedBy(bitsPerSecond, time);
        bool drew = false;
        while (end.bytes < due && !textDone) {
            if (at == held) {
                end.failure = ReadArtText(source, buffer.data(), buffer.size(), held);
                at = 0;
                if (Failed(end.failure)) return end;
                if (held == 0) {
                    EndOfBytes(screen);  // a code begun at the end is text
                    textDone = true;
                    break;
                }
            }
            std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(held - at, due - end.bytes));
            // A 0x1A may end the text: drawn alone last, so that the bytes
            // counted end with it.
            auto* stop = static_cast<std::uint8_t*>(std::memchr(buffer.data() + at, 0x1a, count));
            if (stop != nullptr) count = static_cast<std::size_t>(stop - (buffer.data() + at)) + 1;
            DrawBytes(screen, std::string_view(reinterpret_cast<const char*>(buffer.data() + at), count));
            at += count;
            end.bytes += count;
            drew = true;
            textDone = TextEnded(screen) || WentPastPage(screen);
        }
        // The input ran out exactly at the look before, which stays the end time. This counts on
        // every tick bringing a byte, so on at least 200 bit/s.
        if (!drew) break;
        end.centiseconds = time;
        if (!watch(context, screen, time)) return end.stopped = true, end;
    }
    end.pastPage = WentPastPage(screen);
    return end;
}
