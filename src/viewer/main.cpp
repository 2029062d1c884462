// kelvoran-view [OPTION]... FILE...: draws ANSI art, or AVATAR art for names
// ending in .avt, as a terminal shows it; compares two drawings; shows SAUCE;
// makes PNG pictures or ANSI text of the pages.
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "cli/console_texts.h"
#include "cli/reporter.h"
#include "cli/version.h"
#include "platform/signals.h"
#include "platform/terminal_names.h"
#include "screen/screen_compare.h"
#include "viewer/ansi_file.h"
#include "viewer/art_motion.h"
#include "viewer/compare_report.h"
#include "viewer/gallery.h"
#include "viewer/gif_file.h"
#include "viewer/picture_files.h"
#include "viewer/reading_notes.h"
#include "viewer/sauce_info.h"
#include "viewer/standard_output.h"
#include "viewer/view_request.h"
#include "viewer/viewed_art.h"
#include "writers/terminal_view.h"

namespace {

// The terminal gets its colours back even when the drawing is cut short.
void OnBreak(int) {
    // Runs inside a signal handler, where only calls such as write and _exit may be used; the
    // console and `out` must stay untouched.
    const char reset[] = "\x1b[0m\n";
    // The - 1 keeps the terminating zero out of the output.
    ssize_t ignored = write(1, reset, sizeof reset - 1);
    (void)ignored;
    _exit(viewerBreakStatus);
}

void Note(Reporter& reporter, const std::string& name, const std::string& text) {
    WriteText(reporter.console, "kelvoran-view: ");
    WriteName(reporter.console, name);
    WriteText(reporter.console, ": " + text + "\n");
    // Flushed at once, so that the note is not held back while the drawing goes out.
    FlushConsole(reporter.console);
}

// Returns the status as well, so that a caller can report and leave in one statement.
int UsageError(Reporter& reporter, const std::string& message) {
    WriteText(reporter.console, "kelvoran-view: ");
    WriteName(reporter.console, message);
    WriteText(reporter.console, "\nTry 'kelvoran-view --help'.\n");
    FlushConsole(reporter.console);
    return usageErrorStatus;
}

// What a user should know before trusting the picture.
void NoteReading(Reporter& reporter, const std::string& name, const ViewRequest& request, const ViewedArt& art) {
    for (const std::string& note : ReadingNotes(request, art)) Note(reporter, name, note);
}

ViewLook LookFor(const ViewRequest& request, const ViewedArt& art) {
    ViewLook look;
    look.iceColours = IceColours(request.ice, art.record);
    return look;
}

int Draw(const ViewRequest& request, Reporter& reporter, StandardOutput& out) {
    // Set after InstallFileSignalHandlers has run in main, so from here on this handler is the one
    // for SIGINT.
    std::signal(SIGINT, OnBreak);
    int shown = 0;
    for (const std::string& name : request.names) {
        ViewedArt art;
        // A file that cannot be drawn is passed over and the rest still shown; `shown` then falls
        // short of the names and gives the error status.
        if (!DrawViewedArt(name, request, reporter, art)) continue;
        NoteReading(reporter, name, request, art);
        WriteScreenView(art.screen, LookFor(request, art), OutputSink(out));
        ++shown;
    }
    // With nothing drawn there are no colours to undo, so nothing is written.
    if (shown > 0) WriteOut(out, "\x1b[0m");
    return shown == static_cast<int>(request.names.size()) ? 0 : userErrorStatus;
}

int Info(const ViewRequest& request, Reporter& reporter, StandardOutput& out) {
    bool allRead = true;
    for (const std::string& name : request.names) {
        ViewedArt art;
        ArtSource source;
        // Opened but not drawn, because WatchArtMotion reads the text from the source itself.
        if (!OpenViewedArt(name, reporter, source, art)) {
            allRead = false;
            continue;
        }
        ArtMotion motion = WatchArtMotion(source, ReadingFor(name, request), PageColumnsFor(name, request, art));
        // Closed before the failure is looked at, so that both ways on release it.
        CloseArtSource(source);
        if (Failed(motion.failure)) {
            ReportFileError(reporter, name, motion.failure.error);
            allRead = false;
            continue;
        }
        if (request.names.size() > 1) WriteOut(out, NameForTerminal(name) + ":\n");
        WriteOut(out, (art.hasRecord ? SauceInfo(art.fields) : "no SAUCE record\n") + MotionInfo(motion));
    }
    return allRead ? 0 : userErrorStatus;
}

int Compare(const ViewRequest& request, Reporter& reporter, StandardOutput& out) {
    if (request.names.size() != 2) return UsageError(reporter, "--compare takes two files, SOURCE and CONVERTED");
    ViewedArt source;
    ViewedArt converted;
    // The second file is not drawn when the first fails. A failure gives troubleStatus, as 1 is
    // the answer for a difference.
    if (!DrawViewedArt(request.names[0], request, reporter, source) ||
        !DrawViewedArt(request.names[1], request, reporter, converted))
        return troubleStatus;
    NoteReading(reporter, request.names[0], request, source);
    NoteReading(reporter, request.names[1], request, converted);
    ScreenComparison comparison = CompareScreens(source.screen, converted.screen, reportedCells);
    WriteOut(out, CompareReport(comparison, source.screen, converted.screen, request.cursorCounts));
    bool differs = Differs(comparison, request.cursorCounts);
    // Only a terminal gets the marked drawing, so a report sent to a file or pipe stays plain
    // text; a difference in the cursor alone has no cells to mark.
    if (differs && comparison.cells > 0 && isatty(1)) {
        ViewLook look = LookFor(request, converted);
        // Moved out, so the report and Differs must come before this; comparison.differs is not to
        // be read again.
        look.marked = std::move(comparison.differs);
        look.markedColumns = comparison.columns;
        WriteScreenView(converted.screen, look, OutputSink(out));
    }
    return differs ? 1 : 0;
}

int Ansi(const ViewRequest& request, Reporter& reporter, StandardOutput& out) {
    ViewedArt art;
    if (!DrawViewedArt(request.names[0], request, reporter, art)) return userErrorStatus;
    NoteReading(reporter, request.names[0], request, art);
    return WriteAnsiFile(art, request.outputName, reporter, out);
}

// The first mode that matches wins. Errors come before help and version, and those before the
// check for files, so that --help works without one.
int Run(const ViewRequest& request, Reporter& reporter, StandardOutput& out) {
    if (!request.error.empty()) return UsageError(reporter, request.error);
    if (request.help) return WriteOut(out, ViewerHelp()), 0;
    if (request.version) return WriteOut(out, std::string("kelvoran-view ") + programVersion + "\n"), 0;
    if (request.names.empty()) return UsageError(reporter, "missing file operand");
    if ((request.png || request.gif || !request.galleryFolder.empty()) && !PicturesBuilt()) {
        ReportProblem(reporter, request.png ? "--png" : "--gif", "this build makes no pictures");
        return usageErrorStatus;
    }
    // False for --png and --gif without --compare and for --ansi with an output name; other runs
    // are held to the check below.
    bool toOutput =
        !((request.png || request.gif) && !request.compare) && !(request.ansi && !request.outputName.empty());
    // Output redirected onto an input would change the art while it is being read, so this is
    // refused before any art is drawn.
    if (toOutput && OutputIsAmong(request.names)) {
        ReportRefusal(reporter, Refusal::FileBeingRead, standardOutputName);
        return request.compare ? troubleStatus : userErrorStatus;
    }
    // Tested before --png alone, which would otherwise take a comparison for separate pictures.
    if (request.compare && request.png) return WriteComparePicture(request, reporter, out);
    if (request.png) return WritePictures(request, reporter);
    if (request.gif) return WriteGifs(request, reporter);
    if (!request.galleryFolder.empty()) return WriteGallery(request, reporter);
    if (request.ansi) return Ansi(request, reporter, out);
    if (request.compare) return Compare(request, reporter, out);
    if (request.info) return Info(request, reporter, out);
    return Draw(request, reporter, out);
}

}  // namespace

int main(int argc, char** argv) {
    StandardOutput out = OpenStandardOutput();
    InstallFileSignalHandlers();
    Reporter reporter = MakeReporter(MessageStyle::Unix, "kelvoran-view");
    ViewRequest request = ReadViewRequest(std::vector<std::string>(argv + 1, argv + argc));
    int status = Run(request, reporter, out);
    // The modes leave a failed write in `out` rather than in their status, so it is checked once
    // here for them all.
    if (out.error != 0) {
        WriteText(reporter.console, std::string("kelvoran-view: write error: ") + std::strerror(out.error) + "\n");
        FlushConsole(reporter.console);
        // A comparison turns even 1 into trouble, as its verdict may not have reached the reader;
        // other modes keep a status that already tells of a failure.
        if (status == 0 || request.compare) status = request.compare ? troubleStatus : userErrorStatus;
    }
    return status;
}
