#include "frontend/convert_screen.h"

#include "art_source/draw_art.h"
#include "frontend/conversion_files.h"
#include "frontend/open_destination.h"
#include "screen/page_encoder.h"

namespace {

std::uint64_t UndrawableCells(const Page& page) {
    std::uint64_t count = 0;
    for (int row = 0; row < page.height; ++row)
        for (const Cell& cell : PageRow(page, row))
            if (IsUndrawable(cell.character)) ++count;
    return count;
}

}  // namespace

std::optional<RunEnd> DrawSource(ArtSource& source, Screen& screen, Reporter& reporter) {
    if (FileFailure failure = ReadArtRecord(source); Failed(failure)) return RunEnd{0, failure};
    DrawnArt drawn = DrawArt(source, screen);
    if (Failed(drawn.failure) || reporter.console.interrupted) return RunEnd{0, drawn.failure};
    if (drawn.pastPage) {
        if (reporter.style == MessageStyle::Dos) ReportRefusal(reporter, Refusal::ArtTooTall, "");
        return RunEnd{userErrorStatus, {}};
    }
    return std::nullopt;
}

RunEnd WriteScreenFile(ArtSource& source, const Screen& screen, const std::string& destinationName, Reporter& reporter,
                       ConversionNotes& notes) {
    ConversionFiles files{source, reporter.console, {}, {}, {}, notes, reporter.style == MessageStyle::Dos};
    if (std::optional<RunEnd> refused = OpenDestination(files, destinationName, reporter)) return *refused;
    if (notes.wanted) notes.undrawableCells = UndrawableCells(screen.page);
    std::size_t written =
        EncodePage(screen.page, PenAttribute(screen.pen), CodeSink{&files, DrainToDestination, MarksOnConsole});
    // The page may end in a code whose last byte is 0x1A, which ends nothing:
    // the record always stands after a 0x1A of its own.
    files.written = WrittenText{written, 0};
    FinishConversion(files);
    return {0, files.failure};
}
