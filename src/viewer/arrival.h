#pragma once

#include <cstdint>

#include "art_source/art_source.h"
#include "screen/screen.h"

// The art drawn as it arrives over a line: the page is looked at every
// arrivalTick centiseconds, after the bytes that have come by then.

constexpr std::uint64_t arrivalTick = 5;  // twenty looks a second

// Looks at the screen at a time; returns false to stop the arrival there.
using ArrivalWatcher = bool (*)(void* context, const Screen& screen, std::uint64_t centiseconds);

struct ArrivalEnd {
    FileFailure failure;
    bool pastPage = false;           // the art went below the page, where drawing stopped
    bool stopped = false;            // the watcher stopped it
    std::uint64_t bytes = 0;         // of the text drawn
    std::uint64_t centiseconds = 0;  // the look at which the last of them had arrived
};

// Draws the source's text on the screen at the line speed, from a look at
// the empty screen at time 0 to the look after its last byte (the end of the
// text, a 0x1A outside a code, or the page's last row).
ArrivalEnd DrawArrival(ArtSource& source, Screen& screen, int bitsPerSecond, ArrivalWatcher watch, void* context);
