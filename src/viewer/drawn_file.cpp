/*
 * Draws one file onto a fresh screen model and works out how many rows of a page to picture.
 * DrawFile opens the file, reads its record and draws it; each failure after the opening closes
 * the source first, while success leaves it open for the caller to close.
 */
#include "viewer/drawn_file.h"

#include <algorithm>

#include "art_source/draw_art.h"
#include "cli/extension.h"
#include "screen/cell_looks.h"

namespace {

constexpr int screenRows = 25;

}  // namespace

bool DrawFile(const std::string& name, DrawnFile& drawn, Reporter& reporter) {
    if (int error = OpenArtSource(name, drawn.source)) {
        ReportFileError(reporter, name, error);
        return false;
    }
    drawn.screen = MakeScreen(HasExtension(name, ".avt") ? ScreenMode::Avatar : ScreenMode::Ansi);
    FileFailure failure = ReadArtRecord(drawn.source);
    DrawnArt art;
    if (!Failed(failure)) art = DrawArt(drawn.source, drawn.screen);
    if (Failed(failure) || Failed(art.failure)) {
        CloseArtSource(drawn.source);
        ReportFileError(reporter, name, Failed(failure) ? failure.error : art.failure.error);
        return false;
    }
    if (art.pastPage) {
        CloseArtSource(drawn.source);
        ReportRefusal(reporter, Refusal::ArtTooTall, name);
        return false;
    }
    return true;
}

void ReportProblem(Reporter& reporter, const std::string& name, const std::string& reason) {
    WriteText(reporter.console, reporter.program + ": ");
    if (!name.empty()) {
        WriteName(reporter.console, name);
        WriteText(reporter.console, ": ");
    }
    WriteText(reporter.console, reason + "\n");
    FlushConsole(reporter.console);
}

int PictureRows(const Page& page) {
    int rows = ShownRows(page, Seen, Cell{});
    // The largest of three bounds wins: 10 drawn rows give 10, or 25 once the page was cleared,
    // and an empty page never cleared still gives 1.
    return std::max({rows, page.cleared ? screenRows : 0, 1});
}
