#include "viewer/ansi_file.h"

#include <cstring>

#include "platform/destination.h"
#include "platform/files.h"
#include "sauce/sauce_record.h"
#include "writers/ansi_page.h"

namespace {

struct AnsiTarget {
    Destination destination;
    bool toFile = false;
    int error = 0;  // the first failed write
};

void Write(AnsiTarget& target, const std::uint8_t* data, std::size_t size) {
    if (target.error != 0) return;
    if (target.toFile)
        target.error = WriteToDestination(target.destination, data, size).error;
    else
        target.error = WriteAllBytes(1, data, size);
}

void WriteToTarget(void* context, const std::uint8_t* data, std::size_t size) {
    Write(*static_cast<AnsiTarget*>(context), data, size);
}

}  // namespace

int WriteAnsiFile(DrawnFile& drawn, const std::string& outputName, Reporter& reporter) {
    AnsiTarget target;
    target.toFile = !outputName.empty();
    if (target.toFile) {
        FileFailure failure;
        switch (OpenDestinationFor(drawn.source.file, outputName, target.destination, failure)) {
            case DestinationOpening::Ready: break;
            case DestinationOpening::SameFile:
                CloseArtSource(drawn.source);
                ReportProblem(reporter, outputName, "is the file being read");
                return 1;
            case DestinationOpening::Failed:
                CloseArtSource(drawn.source);
                ReportFileError(reporter, outputName, failure.error);
                return 1;
        }
    }
    CloseArtSource(drawn.source);
    std::size_t written = WriteAnsiPage(drawn.screen, ByteSink{&target, WriteToTarget});
    if (drawn.source.sauce.found) {
        // ANSI text never ends in a 0x1A: the record gets one of its own.
        std::string trailer = SauceTrailer(drawn.source.sauce, WrittenText{written, 0}, sauceAnsiFileType);
        Write(target, reinterpret_cast<const std::uint8_t*>(trailer.data()), trailer.size());
    }
    if (target.toFile) {
        if (target.error != 0)
            AbandonDestination(target.destination);
        else
            target.error = FinishDestination(target.destination).error;
    }
    if (target.error == 0) return 0;
    ReportProblem(reporter, target.toFile ? outputName : "standard output", std::strerror(target.error));
    return 1;
}
