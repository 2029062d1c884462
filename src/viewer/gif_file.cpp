#include "viewer/gif_file.h"

#include <algorithm>
#include <string>
#include <vector>

#include "pictures/gif_animation.h"
#include "platform/destination.h"
#include "viewer/arrival.h"
#include "viewer/picture_look.h"
#include "viewer/picture_names.h"
#include "viewer/viewed_art.h"

namespace {

// Blink as the PC shows it, about twice a second: a quarter second with the
// glyphs, a quarter second without.
constexpr std::uint64_t blinkPhase = 25;
// The finished page stays this long before the animation starts over.
constexpr std::uint64_t finishedHold = 200;

BlinkPhase PhaseAt(std::uint64_t centiseconds) {
    return (centiseconds / blinkPhase) % 2 == 0 ? BlinkPhase::Shown : BlinkPhase::Hidden;
}

struct GifTarget {
    Destination destination;
    int error = 0;  // of the first failed write
};

void WriteToGif(void* context, const std::uint8_t* data, std::size_t size) {
    auto& target = *static_cast<GifTarget*>(context);
    if (target.error == 0) target.error = WriteToDestination(target.destination, data, size).error;
}

// The animation looks at the page when bytes have been drawn on it, and
// when the blink phase turns.
struct Recording {
    GifAnimation animation;
    BlinkPhase phase = BlinkPhase::Shown;
};

void Look(Recording& recording, const Page& page, std::uint64_t centiseconds, bool drawn) {
    BlinkPhase phase = PhaseAt(centiseconds);
    if (!drawn && phase == recording.phase) return;
    ShowPage(recording.animation, page, static_cast<int>(centiseconds), phase);
    recording.phase = phase;
}

bool LookAtArrival(void* context, const Screen& screen, std::uint64_t centiseconds) {
    auto& recording = *static_cast<Recording*>(context);
    Look(recording, screen.page, centiseconds, true);
    return recording.animation.error.empty();
}

// The animation of the art's text, drawn again as it arrives.
// A failed read of the art comes back in `failure`.
std::string Animate(const std::string& name, const ViewRequest& request, ArtSource& source, const Page& finished,
                    int rows, const PictureOptions& options, GifTarget& target, FileFailure& failure) {
    Screen screen;
    screen.reading = ReadingFor(name, request);
    SetPageColumns(screen.page, finished.columns);
    Recording recording;
    recording.animation = BeginGif(ByteSink{&target, WriteToGif}, rows, finished.columns, options);
    ArrivalEnd end = DrawArrival(source, screen, request.lineSpeed, LookAtArrival, &recording);
    failure = end.failure;
    if (Failed(failure)) {
        DropGif(recording.animation);
        return "";
    }
    // The finished page blinks on, and its last frame shows it with the glyphs.
    std::uint64_t last = (end.centiseconds + finishedHold + 2 * blinkPhase - 1) / (2 * blinkPhase) * (2 * blinkPhase);
    for (std::uint64_t time = end.centiseconds + arrivalTick; time <= last; time += arrivalTick)
        Look(recording, screen.page, time, false);
    return FinishGif(recording.animation, static_cast<int>(last + blinkPhase));
}

bool WriteGif(const std::string& name, const std::string& gifName, const ViewRequest& request, Reporter& reporter) {
    ViewedArt art;
    if (!DrawViewedArt(name, request, reporter, art)) return false;
    PictureOptions options = PictureOptionsFor(request, art);
    ArtSource source;
    ViewedArt again;
    if (!OpenViewedArt(name, reporter, source, again)) return false;
    GifTarget target;
    FileFailure failure;
    DestinationOpening opening = OpenDestinationFor(source.file, gifName, target.destination, failure);
    if (opening != DestinationOpening::Ready) {
        CloseArtSource(source);
        return ReportUnwritten(reporter, gifName, opening, failure), false;
    }
    std::string problem =
        Animate(name, request, source, art.screen.page, std::max(RowsToShow(art.screen), 1), options, target, failure);
    CloseArtSource(source);
    if (!problem.empty() || target.error != 0 || Failed(failure)) {
        AbandonDestination(target.destination);
        if (Failed(failure)) return ReportFileError(reporter, name, failure.error), false;
        if (!problem.empty()) return ReportProblem(reporter, gifName, problem), false;
        return ReportFileError(reporter, gifName, target.error), false;
    }
    if (int error = FinishDestination(target.destination).error)
        return ReportFileError(reporter, gifName, error), false;
    return true;
}

}  // namespace

int WriteGifs(const ViewRequest& request, Reporter& reporter) {
    std::vector<std::string> gifNames = PictureNames(request, "gif", reporter);
    if (gifNames.empty()) return userErrorStatus;
    bool allWritten = true;
    for (std::size_t i = 0; i < request.names.size(); ++i)
        allWritten = WriteGif(request.names[i], gifNames[i], request, reporter) && allWritten;
    return allWritten ? 0 : userErrorStatus;
}
