// kelvoran-view FILE...: draws ANSI art, or AVATAR art for names ending in
// .avt, as a terminal shows it; or makes PNG pictures or ANSI text of it.
#include <unistd.h>

#include <csignal>
#include <string>

#include "cli/reporter.h"
#include "platform/files.h"
#include "screen/screen.h"
#include "viewer/ansi_file.h"
#include "viewer/drawn_file.h"
#include "viewer/picture_files.h"
#include "viewer/view_options.h"
#include "writers/terminal_view.h"

namespace {

constexpr int usageStatus = 2;

void WriteOut(const std::string& text) { WriteAllBytes(1, text.data(), text.size()); }

// The terminal gets its colours back even when the drawing is cut short.
void OnBreak(int) {
    const char reset[] = "\x1b[0m\n";
    ssize_t ignored = write(1, reset, sizeof reset - 1);
    (void)ignored;
    _exit(130);
}

bool View(const std::string& name, Reporter& reporter) {
    DrawnFile drawn;
    if (!DrawFile(name, drawn, reporter)) return false;
    CloseArtSource(drawn.source);
    WriteOut(RenderScreen(drawn.screen));
    return true;
}

int ViewAll(const ViewOptions& options, Reporter& reporter) {
    std::signal(SIGINT, OnBreak);
    bool allShown = true;
    for (const std::string& name : options.names) allShown = View(name, reporter) && allShown;
    WriteOut("\x1b[0m");
    return allShown ? 0 : 1;
}

bool MakesPictures(ViewOutput output) { return output == ViewOutput::Pictures || output == ViewOutput::ComparePicture; }

}  // namespace

int main(int argc, char** argv) {
    Reporter reporter = MakeReporter(MessageStyle::Unix, "kelvoran-view");
    ViewOptions options = ReadViewOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (options.error.empty() && MakesPictures(options.output) && !PicturesBuilt())
        options.error = "this build makes no PNG pictures: it was built without libansilove";
    if (!options.error.empty()) {
        ReportProblem(reporter, "", options.error);
        return usageStatus;
    }
    if (options.names.empty()) {
        WriteText(reporter.console,
                  "usage: kelvoran-view [--ice] FILE...\n"
                  "       kelvoran-view --png [--ice] [--font-width 9] [--scale N] FILE... "
                  "[-o OUT.png]\n"
                  "       kelvoran-view --compare SOURCE CONVERTED --png OUT.png\n"
                  "       kelvoran-view --ansi FILE [-o OUT.ans]\n");
        FlushConsole(reporter.console);
        return usageStatus;
    }
    std::signal(SIGPIPE, SIG_IGN);
    DrawnFile drawn;
    switch (options.output) {
        case ViewOutput::Terminal: return ViewAll(options, reporter);
        case ViewOutput::Pictures: return WritePictures(options, reporter);
        case ViewOutput::ComparePicture: return WriteComparePicture(options, reporter);
        case ViewOutput::Ansi:
            if (!DrawFile(options.names[0], drawn, reporter)) return 1;
            return WriteAnsiFile(drawn, options.outputName, reporter);
    }
    return 0;
}
