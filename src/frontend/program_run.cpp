#include "frontend/program_run.h"

#include <array>
#include <cerrno>

#include "art_source/art_source.h"
#include "cli/command_line.h"
#include "cli/console_texts.h"
#include "frontend/conversion_files.h"
#include "frontend/convert_file.h"
#include "frontend/convert_screen.h"
#include "frontend/file_names.h"
#include "platform/files.h"

namespace {

enum Option { help, version, screen };

constexpr std::array<OptionSpelling, 3> spellings = {{
    {"--help", "-h", OptionPlace::FirstWord, help},
    {"--version", "", OptionPlace::FirstWord, version},
    // Draw the art, then write the finished screen.
    {"--screen", "-s", OptionPlace::BeforeNames, screen},
}};

// Two names for one file: equal text in any letter case, or one existing file
// reached by two paths (a link, "./PIC.ANS" beside "PIC.ANS"). Converting a
// file onto itself would truncate it before it is read.
bool DenoteSameFile(const std::string& sourceName, const std::string& destinationName) {
    return SameNameIgnoringCase(sourceName, destinationName) || SameExistingFile(sourceName, destinationName);
}

// An ANSI file already there is a source, not a destination: "kelvoran *.ans"
// hands the second source over as the destination.
bool ExistingAnsiFile(const std::string& destinationName) {
    return HasAnsiExtension(destinationName) && NameExists(destinationName);
}

RunEnd Convert(ArtSource& source, const CommandLine& line, const std::string& sourceName,
               const std::string& destinationName, Reporter& reporter) {
    Console& console = reporter.console;
    if (!HasOption(line, screen)) {
        ShowConversionHeader(console, sourceName, destinationName);
        return ConvertFile(source, destinationName, reporter);
    }
    Screen drawn = MakeScreen(ScreenMode::Ansi);
    if (std::optional<RunEnd> end = DrawSource(source, drawn, reporter)) return *end;
    ShowConversionHeader(console, sourceName, destinationName);
    return WriteScreenFile(source, drawn, destinationName, reporter);
}

}  // namespace

RunEnd RunProgram(const std::vector<std::string>& arguments, Reporter& reporter) {
    Console& console = reporter.console;
    ShowBanner(console);
    CommandLine line = ReadCommandLine(arguments, spellings);
    if (HasOption(line, help)) {
        ShowUsage(console);
        ShowOptions(console);
        return {};
    }
    if (HasOption(line, version)) return {};
    if (line.names.empty()) {
        ShowUsage(console);
        return {};
    }

    const std::vector<std::string>& names = line.names;
    std::string sourceName = WithDefaultExtension(names[0], "ans");
    std::string destinationName =
        names.size() == 1 ? DerivedDestinationName(sourceName) : WithDefaultExtension(names[1], "avt");

    SetColour(console, lightRed);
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
