/*
 * Runs one conversion with the look of a DOS program, from the banner to the closing line.
 * RunClassic settles both names and turns away what it can judge before the source is opened.
 * Convert then passes the open source to ConvertArt and turns the way that ended into a message
 * and a RunEnd. The header is shown through a callback in the request, so ConvertArt decides when
 * it appears. The steps share the reporter's console, whose colour carries over from one to the
 * next, so the order of the SetColour calls matters.
 */
#include "frontend/classic_run.h"

#include <cerrno>

#include "art_source/art_source.h"
#include "cli/console_texts.h"
#include "conversion/conversion_files.h"
#include "conversion/convert_art.h"
#include "conversion/source_format.h"
#include "frontend/file_names.h"
#include "frontend/program_options.h"
#include "platform/files.h"

namespace {

// Holds references only, to the console and to names that have to outlive the ConvertArt call.
struct Header {
    Console& console;
    const std::string& sourceName;
    const std::string& destinationName;
};

// The context must be the Header whose address the request carries.
void ShowHeader(void* context) {
    auto& header = *static_cast<Header*>(context);
    ShowConversionHeader(header.console, header.sourceName, header.destinationName);
}

// Both endings bring their own leading space and, where needed, the verb: 1 with " bare LF" gives
// "1 bare LF", while 0 and 2 take the plural.
std::string Counted(std::uint64_t count, const char* one, const char* many) {
    return std::to_string(count) + (count == 1 ? one : many);
}

// One line each, after the marks, for what the output holds that a reader or
// a sender may take otherwise than the source meant.
void ShowNotes(Console& console, Engine engine, const ConversionNotes& counted, const SauceRecord& sauce) {
    // Gathered before anything is written, so that a conversion without notes changes no colour
    // and leaves no blank line.
    std::string notes;
    auto note = [&notes](const std::string& text) { notes += "Note: " + text + "\r\n"; };
    const char* cut = "; a sender that stops at the first Ctrl-Z cuts the file there.";
    const char* changed = "; a sender that turns LF into CR LF changes ";
    // The engine is the one the report names, not the one chosen on the command line, as it
    // decides which counts are read.
    if (engine == Engine::Translation) {
        const TranslationNotes& translation = counted.translation;
        if (translation.ctrlZ > 0)
            note(Counted(translation.ctrlZ, " Ctrl-Z (1A) stands", " Ctrl-Zs (1A) stand") + " inside the output" + cut);
        if (translation.bareLineFeeds > 0)
            note("the output holds " + Counted(translation.bareLineFeeds, " bare LF", " bare LFs") +
                 " (0A without 0D before it)" + changed + (translation.bareLineFeeds == 1 ? "it." : "them."));
    } else {
        const EncodedPage& page = counted.page;
        if (page.ctrlZCodes > 0) note(Counted(page.ctrlZCodes, " code holds", " codes hold") + " a Ctrl-Z (1A)" + cut);
        if (page.lineCodes > 0)
            note(Counted(page.lineCodes, " code holds", " codes hold") + " 0A or 0D" + changed +
                 (page.lineCodes == 1 ? "it." : "them."));
        if (page.undrawableCells > 0)
            note(Counted(page.undrawableCells, " cell could not be drawn (glyphs 05, 07-0D) and is written as a blank.",
                         " cells could not be drawn (glyphs 05, 07-0D) and are written as blanks."));
        if (counted.bareLineFeedsRead > 0)
            note(BareLineFeedsRead(counted.bareLineFeedsRead, !counted.bareLineFeedsDown) +
                 (counted.bareLineFeedsDown ? " (--bare-lf=down)." : " (--bare-lf=down: one row down)."));
        // AVATAR readers are 80 columns wide: the page of --screen is too.
        int width = SauceColumns(sauce.fields);
        // A width of 0 counts as none stated. A record of 132 columns gets the note, one of the
        // default width does not.
        if (sauce.found && width != 0 && width != defaultColumns)
            note("the art was made for " + std::to_string(width) + " columns and is drawn at 80.");
    }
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

// A refusal is told in here and comes back as userErrorStatus. A failed read or write comes back
// untold, with status 0 and the failure filled in, so the caller has to look at both.
RunEnd Convert(ArtSource& source, const CommandLine& line, const std::string& sourceName,
               const std::string& destinationName, Reporter& reporter) {
    Console& console = reporter.console;
    Header header{console, sourceName, destinationName};
    ConversionChoice choice = ChoiceOf(line);
    // Filled by position, so the values must stay in the order of ConversionRequest's fields. The
    // address of the local header is good until Convert returns, which is after ConvertArt is
    // done.
    ConversionRequest request{source, choice.engine, avatarFormat, destinationName, console,
                              true,   choice.crlf,   ShowHeader,   &header};
    request.from = &SourceFormat(sourceName, choice.from);
    request.bareLineFeed = choice.bareLineFeed;
    ConversionReport report = ConvertArt(request);
    switch (report.end) {
        case ConversionEnd::Converted:
            // An interrupted run gets no notes even when the conversion itself came to its end.
            if (!console.interrupted) ShowNotes(console, report.engine, report.notes, source.sauce);
            return {};
        case ConversionEnd::TooTall: ReportRefusal(reporter, Refusal::ArtTooTall, ""); return {userErrorStatus, {}};
        case ConversionEnd::SameFile: return Refuse(reporter, Refusal::SameFile, destinationName);
        case ConversionEnd::FolderLocked: return Refuse(reporter, Refusal::FolderLocked, destinationName);
        case ConversionEnd::ForeignOwner: return Refuse(reporter, Refusal::ForeignOwner, destinationName);
        // The one end whose cause lies in report.failure, which is handed up below.
        case ConversionEnd::Stopped: break;
    }
    return {0, report.failure};
}

}  // namespace

// Checks run from the cheapest on: names first, then the files they stand for, then the opening of
// the source. An interrupt on the way returns an empty RunEnd here, as the console itself
// remembers it.
RunEnd RunClassic(const CommandLine& line, Reporter& reporter) {
    Console& console = reporter.console;
    ShowBanner(console);
    if (line.names.empty()) {
        ShowUsage(console);
        return {};
    }

    const std::vector<std::string>& names = line.names;
    // An empty name is no file: it gets no extension.
    std::string sourceName = names[0].empty() ? names[0] : WithDefaultExtension(names[0], DefaultSourceExtension(line));
    // The destination is derived from the source name after that has got its extension. Names
    // beyond the second are not looked at here.
    std::string destinationName = names.size() == 1 ? DerivedDestinationName(sourceName, avatarFormat.extension)
                                                    : WithDefaultExtension(names[1], avatarFormat.extension);

    // Set ahead of the checks, so that each refusal below comes out in this colour without setting
    // it again.
    SetColour(console, lightRed);
    if (names.size() > 1 && names[1].empty()) {
        ReportRefusal(reporter, Refusal::EmptyDestination, "");
        return {userErrorStatus, {}};
    }
    // Tested before the source is opened; ConvertArt can still end in SameFile later, which
    // Convert tells.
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
    // Both are set before the open, so that a wait during it can already flush the console.
    source.waitContext = &console;
    source.beforeWait = FlushBeforeRead;
    if (int error = OpenArtSource(sourceName, source)) {
        // An interrupted open is no refusal: it goes up as an interrupted read, without the
        // message about the source.
        if (error == EINTR) return {0, {FileOperation::Read, EINTR}};
        ReportRefusal(reporter, Refusal::OpenSource, sourceName);
        return {userErrorStatus, {}};
    }

    RunEnd end = Convert(source, line, sourceName, destinationName, reporter);
    // The closing line needs all three: no failure, status 0 and no interrupt. Status alone would
    // let a failed write pass as complete.
    if (Failed(end.failure) || end.status != 0 || console.interrupted) return end;
    ShowCompletion(console);
    return end;
}
