/*
 * Takes one conversion from the command line to the completion message, showing its progress on
 * the console. The names are settled and checked before the source is opened, so a run refused
 * over its names opens neither file. Convert then picks the engine by the screen option. Both
 * engines read the same open source and answer with a RunEnd, which RunClassic hands on to its
 * caller.
 */
#include "frontend/classic_run.h"

#include <cerrno>

#include "art_source/art_source.h"
#include "cli/console_texts.h"
#include "frontend/conversion_files.h"
#include "frontend/convert_file.h"
#include "frontend/convert_screen.h"
#include "frontend/file_names.h"
#include "frontend/program_options.h"
#include "platform/files.h"

namespace {

RunEnd Convert(ArtSource& source, const CommandLine& line, const std::string& sourceName,
               const std::string& destinationName, Reporter& reporter) {
    Console& console = reporter.console;
    // The engines need notes to write into. With wanted left false, the default engine skips its
    // counting scans.
    ConversionNotes unshown;
    if (!HasOption(line, screenOption)) {
        ShowConversionHeader(console, sourceName, destinationName);
        return ConvertFile(source, destinationName, reporter, unshown);
    }
    Screen drawn = MakeScreen(ScreenMode::Ansi);
    // Drawing comes before the header, so art too tall for the page is refused with no header
    // shown and no destination opened.
    if (std::optional<RunEnd> end = DrawSource(source, drawn, reporter)) return *end;
    ShowConversionHeader(console, sourceName, destinationName);
    return WriteScreenFile(source, drawn, destinationName, reporter, unshown);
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
    // With one name, PIC has become PIC.ans and gives PIC.avt; a second name OUT gives OUT.avt.
    std::string destinationName =
        names.size() == 1 ? DerivedDestinationName(sourceName) : WithDefaultExtension(names[1], "avt");

    SetColour(console, lightRed);
    // The test looks at the name as typed, because an empty second name has already become ".avt"
    // in destinationName.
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
        // An open broken off by a signal goes up as a read failure with status 0, not as a source
        // that could not be opened.
        if (error == EINTR) return {0, {FileOperation::Read, EINTR}};
        ReportRefusal(reporter, Refusal::OpenSource, sourceName);
        return {userErrorStatus, {}};
    }

    RunEnd end = Convert(source, line, sourceName, destinationName, reporter);
    // A failure, a non-zero status and an interrupt are separate signs of a run that did not
    // finish, so each of them holds back the completion message.
    if (Failed(end.failure) || end.status != 0 || console.interrupted) return end;
    ShowCompletion(console);
    return end;
}
