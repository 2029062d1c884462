/*
 * Reads the command line through one table that holds each option's spelling, its effect and its
 * help text. ReadViewRequest hands the spellings to ReadCommandLine, uses the option ids it gets
 * back as places in the table, and runs the matching apply functions on the request. ViewerHelp
 * builds its text from the same table, so an option and its help stay together.
 */
#include "viewer/view_request.h"

#include <array>
#include <span>

#include "cli/command_line.h"

namespace {

using Apply = void (*)(ViewRequest& request, const std::string& argument);

// The argument is passed to apply even for options that take none, so that all rows share one
// function type; those ignore it.
struct ViewOption {
    OptionSpelling spelling;
    Apply apply;
    const char* help;
};

void SetTerminal(ViewRequest& request, const std::string& argument) {
    // Only these three lower-case words match; on any other, an empty one included, terminal keeps
    // its value and the error is set.
    if (argument == "ansi")
        request.terminal = TerminalKind::Ansi;
    else if (argument == "avatar")
        request.terminal = TerminalKind::Avatar;
    else if (argument == "qodem")
        request.terminal = TerminalKind::Qodem;
    else
        request.error = "invalid argument '" + argument + "' for '--terminal' (ansi, avatar or qodem)";
}

constexpr OptionPlace anywhere = OptionPlace::Anywhere;

// One line per option: its spelling (its id is its place here), what it
// sets, its lines in --help.
const std::array<ViewOption, 8> options = {{
    {{"--help", "-h", anywhere, 0},
     [](ViewRequest& r, const std::string&) { r.help = true; },
     "  -h, --help         show this help and exit\n"},
    {{"--version", "", anywhere, 0},
     [](ViewRequest& r, const std::string&) { r.version = true; },
     "      --version      show the version and exit\n"},
    {{"--terminal", "", anywhere, 0, true},
     SetTerminal,
     "      --terminal=KIND  read .avt files as KIND of AVATAR/0 terminal does:\n"
     "                     ansi (default: one that also reads ANSI sequences),\n"
     "                     avatar (a pure one: escape sequences are shown as text),\n"
     "                     qodem (Qodem 1.0.1: AVATAR codes right after a sequence\n"
     "                     are shown as glyphs)\n"},
    {{"--compare", "", anywhere, 0},
     [](ViewRequest& r, const std::string&) { r.compare = true; },
     "      --compare      compare SOURCE and CONVERTED cell by cell: prints 'same'\n"
     "                     (status 0) or the differences (status 1)\n"},
    {{"--cursor", "", anywhere, 0},
     [](ViewRequest& r, const std::string&) { r.cursorCounts = true; },
     "      --cursor       with --compare, a cursor left elsewhere is a difference\n"},
    {{"--info", "", anywhere, 0},
     [](ViewRequest& r, const std::string&) { r.info = true; },
     "      --info         print each file's SAUCE record instead of drawing it\n"},
    {{"--ice", "", anywhere, 0},
     [](ViewRequest& r, const std::string&) { r.ice = IceChoice::On; },
     "      --ice          show attribute bit 7 as a bright background (iCE colours)\n"},
    {{"--no-ice", "", anywhere, 0},
     [](ViewRequest& r, const std::string&) { r.ice = IceChoice::Off; },
     "      --no-ice       show attribute bit 7 as blinking, whatever the record says\n"},
}};

}  // namespace

ViewRequest ReadViewRequest(const std::vector<std::string>& words) {
    std::array<OptionSpelling, options.size()> spellings;
    for (std::size_t i = 0; i < options.size(); ++i) {
        spellings[i] = options[i].spelling;
        // The table writes 0 for each id and the place is filled in here, so reordering rows needs
        // no renumbering. The array's size has to follow the rows, as a missing row would leave a
        // null apply.
        spellings[i].id = static_cast<int>(i);
    }
    CommandLine line = ReadCommandLine(words, spellings);
    ViewRequest request;
    // Stops at the first apply that sets an error, so that message is kept. Of two options that
    // set the same field, the one later in line.options wins, as with --ice and --no-ice.
    for (std::size_t i = 0; i < line.options.size() && request.error.empty(); ++i)
        options[static_cast<std::size_t>(line.options[i])].apply(request, line.arguments[i]);
    // An error from an apply function goes before the one ReadCommandLine found.
    if (request.error.empty()) request.error = line.error;
    request.names = line.names;
    return request;
}

std::string ViewerHelp() {
    std::string text =
        "Usage: kelvoran-view [OPTION]... FILE...\n"
        "  or:  kelvoran-view --compare [OPTION]... SOURCE CONVERTED\n"
        "Draw ANSI art, or AVATAR/0 art for names ending in .avt, as a terminal shows it.\n\n";
    // Table order is display order, and each row's help brings its own line ends.
    for (const ViewOption& option : options) text += option.help;
    text +=
        "\nExit status: 0 when every file was shown (--compare: the same), 1 when a file\n"
        "could not be read or shown (--compare: they differ), 2 on a usage error\n"
        "(--compare: also on trouble).\n";
    return text;
}
