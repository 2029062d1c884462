#pragma once

#include <array>
#include <optional>
#include <string>

#include "cli/command_line.h"
#include "conversion/convert_art.h"
#include "conversion/output_format.h"
#include "conversion/source_format.h"

// The converter's options.
enum ProgramOption {
    helpOption,
    versionOption,
    screenOption,
    targetOption,
    quietOption,
    crlfOption,
    toOption,
    fromOption,
    bareLineFeedOption
};

inline constexpr std::array<OptionSpelling, 9> programOptions = {{
    {"--help", "-h", helpOption},
    {"--version", "", versionOption},
    // Draw the art, then write the finished screen.
    {"--screen", "-s", screenOption},
    {"--target-directory", "-t", targetOption, true},
    {"--quiet", "-q", quietOption},
    // The default engine writes each bare LF of the source as CR LF.
    {"--crlf", "", crlfOption},
    // The formats written, named with commas between them.
    {"--to", "", toOption, true},
    // Read every source in this format, whatever its name says.
    {"--from", "", fromOption, true},
    // How the drawn page reads a line feed with no CR before it.
    {"--bare-lf", "", bareLineFeedOption, true},
}};

// The format --from names, or nullptr (also for a name no format has: the
// run refuses that first).
inline const OutputFormat* SourceFormatAskedFor(const CommandLine& line) {
    std::optional<std::string> name = OptionArgument(line, fromOption);
    return name ? FormatNamed(*name) : nullptr;
}

// The extension a source name without a "." gets: the --from format's, else ANSI's.
inline std::string_view DefaultSourceExtension(const CommandLine& line) {
    return SourceFormat("", SourceFormatAskedFor(line)).extension;
}

// What the command line asks of every conversion of a run.
struct ConversionChoice {
    Engine engine;
    bool crlf;                  // bare LFs as CR LF, the default engine
    const OutputFormat* from;   // the sources' format; null: each source's own, by its name
    BareLineFeed bareLineFeed;  // the drawn page's reading of them
};

inline ConversionChoice ChoiceOf(const CommandLine& line) {
    bool down = OptionArgument(line, bareLineFeedOption) == "down";
    return {HasOption(line, screenOption) ? Engine::Screen : Engine::Translation, HasOption(line, crlfOption),
            SourceFormatAskedFor(line), down ? BareLineFeed::Down : BareLineFeed::NewLine};
}

// Why --bare-lf cannot be read, or nothing.
inline std::string BareLineFeedError(const CommandLine& line) {
    std::optional<std::string> how = OptionArgument(line, bareLineFeedOption);
    if (!how || *how == "newline" || *how == "down") return "";
    return "invalid argument '" + *how + "' for '--bare-lf' (newline or down)";
}
