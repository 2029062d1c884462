#include "frontend/classic_run.h"

#include <cerrno>

#include "art_source/art_source.h"
#include "cli/console_texts.h"
#include "conversion/conversion_files.h"
#include "conversion/convert_art.h"
#include "frontend/file_names.h"
#include "frontend/program_options.h"
#include "platform/files.h"

namespace {

struct Header {
    Console& console;
    const std::string& sourceName;
    const std::string& destinationName;
};

void ShowHeader(void* context) {
    auto& header = *static_cast<Header*>(context);
    ShowConversionHeader(header.console, header.sourceName, header.destinationName);
}

// One line each, after the marks, for what the screen engine's output cannot
// show as the source does.
void ShowScreenNotes(Console& console, const EncodedPage& page, const SauceRecord& sauce) {
    std::string notes;
    if (page.ctrlZCodes > 0)
        notes += "Note: " + std::to_string(page.ctrlZCodes) + (page.ctrlZCodes == 1 ? " code holds" : " codes hold") +
                 " a Ctrl-Z (1A); a sender that stops at the first Ctrl-Z cuts the file there.\r\n";
    if (page.undrawableCells > 0)
        notes +=
            "Note: " + std::to_string(page.undrawableCells) +
            (page.undrawableCells == 1 ? " cell could not be drawn (glyphs 05, 07-0D) and is written as a blank."
                                       : " cells could not be drawn (glyphs 05, 07-0D) and are written as blanks.") +
            "\r\n";
    // AVATAR readers are 80 columns wide: the page of --screen is too.
    int width = SauceColumns(sauce.fields);
    if (sauce.found && width != 0 && width != defaultColumns)
        notes += "Note: the art was made for " + std::to_string(width) + " columns and is drawn at 80.\r\n";
    if (notes.empty()) return;
    SetColour(console, lightGrey);
    WriteText(console, "\r\n" + notes);
}

// A destination refused after the header: in the colour of the errors.
RunEnd Refuse(Reporter& reporter, Refusal refusal, const std::string& destinationName) {
    SetColour(reporter.console, lightRed);
    ReportRefusal(reporter, refusal, destinationName);
    return {userErrorStatus, {}};
}

RunEnd Convert(ArtSource& source, const CommandLine& line, const std::string& sourceName,
               const std::string& destinationName, Reporter& reporter) {
    Console& console = reporter.console;
    Header header{console, sourceName, destinationName};
    Engine engine = EngineAskedFor(line);
    ConversionRequest request{source, engine, avatarFormat, destinationName, console, true, false, ShowHeader, &header};
    ConversionReport report = ConvertArt(request);
    switch (report.end) {
        case ConversionEnd::Converted:
            if (engine == Engine::Screen && !console.interrupted) ShowScreenNotes(console, report.page, source.sauce);
            return {};
        case ConversionEnd::TooTall: ReportRefusal(reporter, Refusal::ArtTooTall, ""); return {userErrorStatus, {}};
        case ConversionEnd::SameFile: return Refuse(reporter, Refusal::SameFile, destinationName);
        case ConversionEnd::FolderLocked: return Refuse(reporter, Refusal::FolderLocked, destinationName);
        case ConversionEnd::ForeignOwner: return Refuse(reporter, Refusal::ForeignOwner, destinationName);
        case ConversionEnd::Stopped: break;
    }
    return {0, report.failure};
}

}  // namespace

RunEnd RunClassic(const CommandLine& line, Reporter& reporter) {
    Console& console = reporter.console;
    ShowBanner(console);
    if (line.names.empty()) {
        ShowUsage(console);
        return {};
    }

    const std::vector<std::string>& names = line.names;
    // An empty name is no file: it gets no extension.
    std::string sourceName = names[0].empty() ? names[0] : WithDefaultExtension(names[0], "ans");
    std::string destinationName = names.size() == 1 ? DerivedDestinationName(sourceName, avatarFormat.extension)
                                                    : WithDefaultExtension(names[1], avatarFormat.extension);

    SetColour(console, lightRed);
    if (names.size() > 1 && names[1].empty()) {
        ReportRefusal(reporter, Refusal::EmptyDestination, "");
        return {userErrorStatus, {}};
    }
    if (DenoteSameFile(sourceName, destinationName)) {
        ReportRefusal(reporter, Refusal::SameFile, destinationName);
        return {userErrorStatus, {}};
    }
    if (ExistingAnsiFile(destinationName)) {
        ReportRefusal(reporter, Refusal::AnsiDestination, destinationName);
        return {userErrorStatus, {}};
    }
    // Opening a FIFO waits for its writer.
    FlushConsoleBeforeWait(console);
    if (console.interrupted) return {};
    ArtSource source;
    source.waitContext = &console;
    source.beforeWait = FlushBeforeRead;
    if (int error = OpenArtSource(sourceName, source)) {
        if (error == EINTR) return {0, {FileOperation::Read, EINTR}};
        ReportRefusal(reporter, Refusal::OpenSource, sourceName);
        return {userErrorStatus, {}};
    }

    RunEnd end = Convert(source, line, sourceName, destinationName, reporter);
    if (Failed(end.failure) || end.status != 0 || console.interrupted) return end;
    ShowCompletion(console);
    return end;
}
