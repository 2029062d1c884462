#include "frontend/program_run.h"

#include <cerrno>

#include "frontend/convert_file.h"
#include "frontend/convert_screen.h"
#include "frontend/file_names.h"
#include "frontend/messages.h"
#include "platform/files.h"

namespace {

bool IsHelpRequest(const std::string& argument) { return argument == "--help" || argument == "-h"; }

struct Options {
    bool screen = false;        // draw the art, then write the finished screen
    std::size_t firstName = 0;  // where the names start
};

// Options stand before the names; "--" ends them, so that a name may start
// with a dash.
Options ReadOptions(const std::vector<std::string>& arguments) {
    Options options;
    for (; options.firstName < arguments.size(); ++options.firstName) {
        const std::string& argument = arguments[options.firstName];
        if (argument == "--screen" || argument == "-s") {
            options.screen = true;
        } else {
            if (argument == "--") ++options.firstName;
            break;
        }
    }
    return options;
}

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

}  // namespace

int RunProgram(const std::vector<std::string>& arguments, Console& console) {
    ShowBanner(console);
    if (!arguments.empty() && IsHelpRequest(arguments[0])) {
        ShowUsage(console);
        ShowOptions(console);
        return 0;
    }
    if (!arguments.empty() && arguments[0] == "--version") return 0;
    Options options = ReadOptions(arguments);
    std::vector<std::string> names(arguments.begin() + static_cast<std::ptrdiff_t>(options.firstName), arguments.end());
    if (names.empty()) {
        ShowUsage(console);
        return 0;
    }

    std::string sourceName = WithDefaultExtension(names[0], "ans");
    std::string destinationName =
        names.size() == 1 ? DerivedDestinationName(sourceName) : WithDefaultExtension(names[1], "avt");

    SetColour(console, lightRed);
    if (DenoteSameFile(sourceName, destinationName)) {
        ShowError(console, sameFileError);
        return userErrorStatus;
    }
    if (ExistingAnsiFile(destinationName)) {
        ShowError(console, ansiDestinationError);
        return userErrorStatus;
    }
    // Opening a FIFO waits for its writer.
    FlushConsoleBeforeWait(console);
    SourceFile source;
    if (int error = OpenSource(sourceName, source)) {
        if (error == EINTR) EndOnBreak(console);
        ShowError(console, openSourceError);
        return userErrorStatus;
    }

    if (options.screen) {
        Screen screen = MakeScreen(ScreenMode::Ansi);
        SauceRecord sauce = DrawSource(source, screen, console);
        if (WentPastPage(screen)) {
            ShowError(console, artTooTallError);
            return userErrorStatus;
        }
        ShowConversionHeader(console, sourceName, destinationName);
        WriteScreenFile(source, screen, sauce, destinationName, console);
    } else {
        ShowConversionHeader(console, sourceName, destinationName);
        ConvertFile(source, destinationName, console);
    }
    ShowCompletion(console);
    return 0;
}
