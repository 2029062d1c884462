/*
 * Decides whether art moves by replaying it at watchedSpeed through DrawArrival and comparing each
 * look at the page with the one before. LookForMotion is the watcher: it keeps the last looks in
 * Watch and records in ArtMotion the first cell whose glyph gave way to another look. MotionInfo
 * turns that result into text, with arrival times worked out from the byte count and the speed
 * alone.
 */
#include "viewer/art_motion.h"

#include <vector>

#include "screen/cell_looks.h"
#include "viewer/arrival.h"
#include "viewer/line_speed.h"

namespace {

constexpr int watchedSpeed = 2400;
constexpr int infoSpeeds[] = {2400, 9600, 33600};

struct Watch {
    ArtMotion& motion;
    std::vector<Cell> seen;  // each cell as it looked at the last look, rows x the page's columns
};

bool ShowsGlyph(Cell look) { return !IsBlank(look.character); }

bool LookForMotion(void* context, const Screen& screen, std::uint64_t centiseconds) {
    auto& watch = *static_cast<Watch*>(context);
    // The answer is settled, but the arrival must go on: motion.bytes needs the whole text, and
    // returning false would cut the count short.
    if (watch.motion.animates) return true;
    auto rows = static_cast<std::size_t>(screen.page.height);
    int columns = screen.page.columns;
    auto width = static_cast<std::size_t>(columns);
    // Grows and never shrinks, new cells starting as an untouched cell looks, so that a first
    // drawing does not count as a change and rows lost to a clear can still be found below.
    if (watch.seen.size() < rows * width) watch.seen.resize(rows * width, Visible(Cell{}));
    for (int row = 0; row < screen.page.height; ++row) {
        ScreenRow cells = PageRow(screen.page, row);
        Cell* seen = &watch.seen[static_cast<std::size_t>(row) * width];
        for (int column = 0; column < columns; ++column) {
            Cell look = Visible(cells[static_cast<std::size_t>(column)]);
            if (look == seen[column]) continue;
            if (ShowsGlyph(seen[column]) && !watch.motion.animates) {
                watch.motion.animates = true;
                watch.motion.centiseconds = centiseconds;
                watch.motion.row = row;
                watch.motion.column = column;
            }
            seen[column] = look;
        }
    }
    // Rows that no longer exist (a clear) were erased.
    for (std::size_t cell = rows * width; cell < watch.seen.size() && !watch.motion.animates; ++cell)
        if (ShowsGlyph(watch.seen[cell])) {
            watch.motion.animates = true;
            watch.motion.centiseconds = centiseconds;
            // The index runs row by row: at 80 columns, cell 165 is row 2, column 5.
            watch.motion.row = static_cast<int>(cell / width);
            watch.motion.column = static_cast<int>(cell % width);
        }
    return true;
}

}  // namespace

ArtMotion WatchArtMotion(ArtSource& source, const Reading& reading, int columns) {
    ArtMotion motion;
    Watch watch{motion, {}};
    Screen screen;
    screen.reading = reading;
    // The width must be set before DrawArrival, whose look at time 0 already sizes the rows by it.
    SetPageColumns(screen.page, columns);
    ArrivalEnd end = DrawArrival(source, screen, watchedSpeed, LookForMotion, &watch);
    motion.failure = end.failure;
    motion.bytes = end.bytes;
    return motion;
}

std::string MotionInfo(const ArtMotion& motion) {
    std::string text = "Animates: ";
    if (motion.animates)
        text += "yes, row " + std::to_string(motion.row + 1) + ", column " + std::to_string(motion.column + 1) +
                " changes " + Duration(motion.centiseconds) + " in at " + std::to_string(watchedSpeed) + " bit/s\n";
    else
        text += "no\n";
    text += "Arrives in: ";
    for (int speed : infoSpeeds)
        text += Duration(ArrivalTime(speed, motion.bytes)) + " at " + std::to_string(speed) + " bit/s, ";
    return text + std::to_string(motion.bytes) + (motion.bytes == 1 ? " byte\n" : " bytes\n");
}
