// kelvoran-view FILE...: draws ANSI art, or AVATAR art for names ending in
// .avt, as a terminal shows it.
#include <unistd.h>

#include <csignal>
#include <span>
#include <string>

#include "art_source/draw_art.h"
#include "cli/command_line.h"
#include "cli/extension.h"
#include "cli/reporter.h"
#include "platform/files.h"
#include "screen/screen.h"
#include "writers/terminal_view.h"

namespace {

void WriteOut(const std::string& text) { WriteAllBytes(1, text.data(), text.size()); }

// The terminal gets its colours back even when the drawing is cut short.
void OnBreak(int) {
    const char reset[] = "\x1b[0m\n";
    ssize_t ignored = write(1, reset, sizeof reset - 1);
    (void)ignored;
    _exit(130);
}

// Draws the file's text as the converter reads it: without its SAUCE record,
// up to a 0x1A, and no further than the page.
bool View(const std::string& name, Reporter& reporter) {
    ArtSource source;
    if (int error = OpenArtSource(name, source)) {
        ReportFileError(reporter, name, error);
        return false;
    }
    Screen screen = MakeScreen(HasExtension(name, ".avt") ? ScreenMode::Avatar : ScreenMode::Ansi);
    FileFailure failure = ReadArtRecord(source);
    DrawnArt drawn;
    if (!Failed(failure)) drawn = DrawArt(source, screen);
    CloseArtSource(source);
    if (Failed(failure) || Failed(drawn.failure)) {
        ReportFileError(reporter, name, Failed(failure) ? failure.error : drawn.failure.error);
        return false;
    }
    if (drawn.pastPage) {
        ReportRefusal(reporter, Refusal::ArtTooTall, name);
        return false;
    }
    WriteOut(RenderScreen(screen));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Reporter reporter = MakeReporter(MessageStyle::Unix, "kelvoran-view");
    CommandLine line = ReadCommandLine(std::vector<std::string>(argv + 1, argv + argc), {});
    if (!line.error.empty()) {
        ReportUsageError(reporter, line.error);
        return usageErrorStatus;
    }
    if (line.names.empty()) {
        WriteText(reporter.console, "usage: kelvoran-view FILE...\n");
        FlushConsole(reporter.console);
        return 2;
    }
    std::signal(SIGINT, OnBreak);
    std::signal(SIGPIPE, SIG_IGN);
    bool allShown = true;
    for (const std::string& name : line.names) allShown = View(name, reporter) && allShown;
    WriteOut("\x1b[0m");
    return allShown ? 0 : 1;
}
