#include "frontend/convert_screen.h"

#include "art_source/draw_art.h"
#include "frontend/conversion_files.h"
#include "frontend/open_destination.h"
#include "writers/avatar_page.h"

std::optional<RunEnd> DrawSource(ArtSource& source, Screen& screen, Reporter& reporter) {
    if (FileFailure failure = ReadArtRecord(source); Failed(failure)) return RunEnd{0, failure};
    DrawnArt drawn = DrawArt(source, screen);
    if (Failed(drawn.failure) || reporter.console.interrupted) return RunEnd{0, drawn.failure};
    if (drawn.pastPage) {
        ReportRefusal(reporter, Refusal::ArtTooTall, "");
        return RunEnd{userErrorStatus, {}};
    }
    return std::nullopt;
}

RunEnd WriteScreenFile(ArtSource& source, const Screen& screen, const std::string& destinationName,
                       Reporter& reporter) {
    ConversionFiles files{source, reporter.console, {}, {}, {}};
    if (std::optional<RunEnd> refused = OpenDestination(files, destinationName, reporter)) return *refused;
    std::size_t written = EncodePage(screen, ByteSink{&files, DrainToDestination}, MarkSink{&files, MarksOnConsole});
    // The page may end in a code whose last byte is 0x1A, which ends nothing:
    // the record always stands after a 0x1A of its own.
    files.written = WrittenText{written, 0};
    FinishConversion(files);
    return {0, files.failure};
}
