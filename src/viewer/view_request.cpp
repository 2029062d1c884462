/*
 * Turns the words of the command line into a ViewRequest, driven by one table that holds each
 * option's spelling, setter and help text. ReadViewRequest runs the setters first, which check
 * single values, then FileOptionsError for options that clash, then IdleOptionError for options
 * without effect. Each stage runs only while request.error is empty, so the user is told the first
 * problem alone, and a caller must look at error before using the rest. ViewerHelp prints from the
 * same table.
 */
#include "viewer/view_request.h"

#include <array>
#include <charconv>
#include <span>
#include <string_view>

#include "cli/command_line.h"
#include "cli/target_folder.h"
#include "conversion/output_format.h"
#include "screen/page.h"
#include "viewer/line_speed.h"

namespace {

using Apply = void (*)(ViewRequest& request, const std::string& argument);

// The setters are plain function pointers, so a lambda in the table can't capture anything. The
// help text must end in a newline, because ViewerHelp joins the texts as they stand.
struct ViewOption {
    OptionSpelling spelling;
    Apply apply;
    const char* help;
};

// The kinds are matched exactly, case included. An unknown one leaves the terminal as it was and
// sets the error that stops the reading of options.
void SetTerminal(ViewRequest& request, const std::string& argument) {
    if (argument == "ansi")
        request.terminal = TerminalKind::Ansi;
    else if (argument == "avatar")
        request.terminal = TerminalKind::Avatar;
    else if (argument == "qodem")
        request.terminal = TerminalKind::Qodem;
    else
        request.error = "invalid argument '" + argument + "' for '--terminal' (ansi, avatar or qodem)";
}

void SetFrom(ViewRequest& request, const std::string& argument) {
    if (FormatNamed(argument) == nullptr)
        request.error = "invalid argument '" + argument + "' for '--from' (" + FormatNames() + ")";
    // Stored even when the format is unknown; the error set above keeps it from being used.
    request.from = argument;
}

void SetBareLineFeed(ViewRequest& request, const std::string& argument) {
    if (argument == "newline")
        request.bareLineFeed = BareLineFeed::NewLine;
    else if (argument == "down")
        request.bareLineFeed = BareLineFeed::Down;
    else
        request.error = "invalid argument '" + argument + "' for '--bare-lf' (newline or down)";
}

// The whole argument must be a number: "12px" parses as 12 but stops at the "p", so it is refused,
// as are "+5" and a number too large for int. "-3" passes here, so each option needs its own range
// check.
void SetNumber(int& number, const char* option, ViewRequest& request, const std::string& argument) {
    int value = 0;
    auto [end, error] = std::from_chars(argument.data(), argument.data() + argument.size(), value);
    if (error != std::errc{} || end != argument.data() + argument.size() || argument.empty())
        request.error = "invalid argument '" + argument + "' for '" + option + "'";
    number = value;
}

void SetColumns(ViewRequest& request, const std::string& argument) {
    SetNumber(request.columns, "--columns", request, argument);
    // The range is checked only after a clean parse, so that "abc" keeps its own message and isn't
    // also told off for its range. "0" parses and is refused here.
    if (request.error.empty() && (request.columns < 1 || request.columns > widestColumns))
        request.error = "the columns must be 1 to " + std::to_string(widestColumns);
}

void SetLineSpeed(ViewRequest& request, const std::string& argument) {
    SetNumber(request.lineSpeed, "--baud", request, argument);
    // Leaves early for a word that is no number, which already has its message, and for a speed in
    // the table. Other numbers, such as 1000, get the list of speeds that would do.
    if (!request.error.empty() || IsLineSpeed(request.lineSpeed)) return;
    std::string speeds;
    for (int speed : lineSpeeds) speeds += (speeds.empty() ? "" : ", ") + std::to_string(speed);
    request.error = "invalid line speed '" + argument + "' for '--baud' (" + speeds + ")";
}

// One line per option: its spelling (its id is its place here), what it
// sets, its lines in --help.
const std::array<ViewOption, 21> options = {{
    {{"--help", "-h", 0},
     [](ViewRequest& r, const std::string&) { r.help = true; },
     "  -h, --help         show this help and exit\n"},
    {{"--version", "", 0},
     [](ViewRequest& r, const std::string&) { r.version = true; },
     "      --version      show the version and exit\n"},
    {{"--terminal", "", 0, true},
     SetTerminal,
     "      --terminal=KIND  read .avt files as KIND of AVATAR/0 terminal does:\n"
     "                     ansi (default: one that also reads ANSI sequences),\n"
     "                     avatar (a pure one: escape sequences are shown as text),\n"
     "                     qodem (Qodem 1.0.1: AVATAR codes right after a sequence\n"
     "                     are shown as glyphs)\n"},
    {{"--from", "", 0, true},
     SetFrom,
     "      --from=FORMAT  read every FILE in FORMAT, whatever its name says:\n"
     "                     avt, ans, utf8ans, pcb, pipe or ctrla (default: by the\n"
     "                     extension, .avt .ans .utf8ans .pcb .pipe .asc; else ans)\n"},
    {{"--columns", "", 0, true},
     SetColumns,
     "      --columns=N    draw on a page N columns wide, 1 to 1000 (default: the\n"
     "                     width the SAUCE record gives, else 80)\n"},
    {{"--bare-lf", "", 0, true},
     SetBareLineFeed,
     "      --bare-lf=HOW  what a line feed without a CR before it does: newline\n"
     "                     (default: a new line, as art files mean it) or down\n"
     "                     (one row down in the same column, as a raw terminal)\n"},
    {{"--compare", "", 0},
     [](ViewRequest& r, const std::string&) { r.compare = true; },
     "      --compare      compare SOURCE and CONVERTED cell by cell: prints 'same'\n"
     "                     (status 0) or the differences (status 1)\n"},
    {{"--cursor", "", 0},
     [](ViewRequest& r, const std::string&) { r.cursorCounts = true; },
     "      --cursor       with --compare, a cursor left elsewhere is a difference\n"},
    {{"--info", "", 0},
     [](ViewRequest& r, const std::string&) { r.info = true; },
     "      --info         print each file's SAUCE record instead of drawing it,\n"
     "                     whether it animates and how long it takes to arrive\n"},
    {{"--ice", "", 0},
     [](ViewRequest& r, const std::string&) { r.ice = IceChoice::On; },
     "      --ice          show attribute bit 7 as a bright background (iCE colours)\n"},
    {{"--no-ice", "", 0},
     [](ViewRequest& r, const std::string&) { r.ice = IceChoice::Off; },
     "      --no-ice       show attribute bit 7 as blinking, whatever the record says\n"},
    {{"--png", "", 0},
     [](ViewRequest& r, const std::string&) { r.png = true; },
     "      --png          write a PNG picture of each file, FILE.png beside it;\n"
     "                     with --compare, both pages in one, differing cells framed:\n"
     "                     --compare SOURCE CONVERTED --png OUT.png\n"},
    {{"--gif", "", 0},
     [](ViewRequest& r, const std::string&) { r.gif = true; },
     "      --gif          write an animated GIF of each file as a caller sees it\n"
     "                     arrive, FILE.gif beside it; blink blinks unless iCE\n"},
    {{"--baud", "", 0, true},
     SetLineSpeed,
     "      --baud=BPS     the line speed of --gif in bit/s (default 9600): 300,\n"
     "                     1200, 2400, 4800, 9600, 14400, 19200, 28800, 33600,\n"
     "                     56000 or 57600; ten bits a byte\n"},
    {{"--gallery", "", 0, true},
     [](ViewRequest& r, const std::string& a) { r.galleryFolder = a; },
     "      --gallery=DIR  one HTML page, DIR/index.html, with its pictures in DIR:\n"
     "                     files of one name are a source and its conversions,\n"
     "                     shown side by side with differing cells framed\n"},
    {{"--target-directory", "-t", 0, true},
     [](ViewRequest& r, const std::string& a) {
         // Compared before the assignment below, while the request still holds the first folder
         // for the message to name.
         if (!r.targetFolder.empty()) r.error = SecondTargetFolder(r.targetFolder, a);
         r.targetFolder = a;
     },
     "  -t, --target-directory=DIR  put the pictures of --png or --gif in DIR,\n"
     "                     each named as kelvoran -t names its files (DIR/NAME.png)\n"},
    {{"--width", "", 0, true},
     [](ViewRequest& r, const std::string& a) { SetNumber(r.thumbnailWidth, "--width", r, a); },
     "      --width=N      --png thumbnails N pixels wide, the height scaled alike\n"},
    {{"--font-width", "", 0, true},
     [](ViewRequest& r, const std::string& a) { SetNumber(r.fontWidth, "--font-width", r, a); },
     "      --font-width=9 pictures in the 9-pixel-wide VGA font (default 8, or 9\n"
     "                     where the SAUCE record asks for 9-pixel letters)\n"},
    {{"--scale", "", 0, true},
     [](ViewRequest& r, const std::string& a) { SetNumber(r.scale, "--scale", r, a); },
     "      --scale=N      pictures with every font pixel N x N pixels, 1 to 8\n"},
    {{"--ansi", "", 0},
     [](ViewRequest& r, const std::string&) { r.ansi = true; },
     "      --ansi         write the page of FILE as ANSI text (code page 437)\n"},
    {{"--output", "-o", 0, true},
     [](ViewRequest& r, const std::string& a) { r.outputName = a; },
     "  -o, --output=OUT   the file --png, --gif or --ansi writes, for one file\n"
     "                     (--ansi without it: standard output)\n"},
}};

constexpr int largestThumbnail = 8192;

// The id of an option, its place in the table.
int OptionId(std::string_view spelling) {
    // Only long names are compared, so "-o" finds nothing and "--output" must be asked for. The id
    // is the same number that ReadViewRequest puts into the spellings, which is what lets
    // HasOption match it.
    for (std::size_t i = 0; i < options.size(); ++i)
        if (spelling == options[i].spelling.longName) return static_cast<int>(i);
    return -1;
}

// Checks the options that make files, and takes the picture's name of
// --compare --png out of the names; returns why they do not go together, or
// nothing.
std::string FileOptionsError(ViewRequest& request, bool outputGiven, bool widthGiven) {
    // The flags add up as 0 or 1 each, so --png with --gif makes 2 and is refused.
    if (request.png + request.ansi + request.gif > 1)
        return "--png, --ansi and --gif make different files: give one of them";
    if (request.gif && (request.compare || request.info)) return "--gif animates each file: no --compare or --info";
    if (!request.targetFolder.empty() && outputGiven) return "-o and -t both say where the pictures go: give one";
    // Checked before the single modes below, so that a gallery mixed with one of them gets the
    // message about the gallery.
    if (!request.galleryFolder.empty() && (request.png || request.gif || request.ansi || request.compare ||
                                           request.info || outputGiven || !request.targetFolder.empty()))
        return "--gallery makes its own page and pictures: no --png, --gif, --ansi, --compare, --info, -o or -t";
    // WritePictures takes a width of 0 to mean the full-size page, so the number alone can't tell
    // --width=0 from no --width. Hence widthGiven: 0 is refused only when the user wrote it.
    if (widthGiven && (request.thumbnailWidth < 1 || request.thumbnailWidth > largestThumbnail))
        return "the width must be 1 to " + std::to_string(largestThumbnail);
    if (request.ansi && (request.compare || request.info)) return "--ansi writes one page: no --compare or --info";
    if (request.png && request.info) return "--png draws pages: no --info";
    // Here 0 stands for no width asked for, which lets PictureOptionsFor go by the record.
    if (request.fontWidth != 0 && request.fontWidth != 8 && request.fontWidth != 9)
        return "the font width must be 8 or 9";
    if (request.scale < 1 || request.scale > 8) return "the scale must be 1 to 8";
    std::size_t names = request.names.size();
    if (request.compare && request.png) {
        // With "a.avt a.ans out.png" the last name becomes the output and two remain to be
        // compared. It must leave the names, or it would be taken for a file to read.
        if (!outputGiven && names == 3) {
            request.outputName = request.names.back();
            request.names.pop_back();
            return "";
        }
        // With -o exactly two names must be left. Without it three names have already returned
        // above, so any count that gets here is wrong. WriteComparePicture can then index names 0
        // and 1 without a check.
        if (names != (outputGiven ? 2 : 3))
            return "--compare --png takes SOURCE, CONVERTED and the picture's name (OUT.png or -o OUT.png)";
        return "";
    }
    // A text comparison with -o ends up here too, as only its --png form has a file to name.
    if (outputGiven && !request.png && !request.ansi && !request.gif)
        return "-o names the file of --png, --gif or --ansi";
    if (request.ansi && names > 1) return "--ansi writes one file";
    // PictureNames would give the same -o name to each file, and the pictures would replace one
    // another.
    if (outputGiven && names > 1) return "-o names the picture of one file";
    return "";
}

// An option that changes nothing in the mode asked for, or that another
// option undoes, is told rather than dropped: the user meant something by it.
std::string IdleOptionError(const ViewRequest& request, const CommandLine& line) {
    // Asks whether the option was written, not what it set: --scale=1 may equal the default and is
    // still idle without pictures.
    auto given = [&](std::string_view option) { return HasOption(line, OptionId(option)); };
    if (given("--ice") && given("--no-ice")) return "--ice and --no-ice undo each other: give one of them";
    bool pictures = request.png || request.gif;
    bool gallery = !request.galleryFolder.empty();
    // Only read when --info or --ansi is on: the two rows that use it count as working otherwise.
    // FileOptionsError has already refused both together, so one name is enough.
    const char* beside = request.info ? "--info" : "--ansi";
    struct Idle {
        const char* option;
        bool works;
        std::string reason;
    };
    // Each row holds an option, whether it has an effect in this mode, and what to say if not. An
    // option added to the table that works only in some modes needs a row here, or it is dropped
    // silently elsewhere.
    const Idle idle[] = {
        {"--info", !request.compare, "does nothing with --compare"},
        {"--cursor", request.compare && !request.png,
         request.compare ? "does nothing with --png: the picture frames cells alone"
                         : "does nothing without --compare"},
        {"--ice", !request.info && !request.ansi, std::string("does nothing with ") + beside},
        {"--no-ice", !request.info && !request.ansi, std::string("does nothing with ") + beside},
        {"--font-width", pictures || gallery, "does nothing without --png, --gif or --gallery"},
        {"--scale", pictures || gallery, "does nothing without --png, --gif or --gallery"},
        {"--baud", request.gif, "does nothing without --gif"},
        {"--target-directory", pictures && !request.compare, "does nothing without --png or --gif"},
        {"--width", request.png && !request.compare, "does nothing without --png"},
    };
    // The order of the rows decides which option is told, not the order of the words: "--baud=300
    // --scale=2" without pictures names --scale.
    for (const Idle& option : idle)
        if (!option.works && given(option.option)) return std::string(option.option) + " " + option.reason;
    return "";
}

}  // namespace

ViewRequest ReadViewRequest(const std::vector<std::string>& words) {
    std::array<OptionSpelling, options.size()> spellings;
    for (std::size_t i = 0; i < options.size(); ++i) {
        spellings[i] = options[i].spelling;
        // The table leaves every id at 0; the place is filled in here, so that rows can be moved
        // without renumbering.
        spellings[i].id = static_cast<int>(i);
    }
    CommandLine line = ReadCommandLine(words, spellings);
    ViewRequest request;
    // Stops at the first setter that fails, so that a later option can't overwrite its message.
    // The id that comes back indexes the table directly.
    for (std::size_t i = 0; i < line.options.size() && request.error.empty(); ++i)
        options[static_cast<std::size_t>(line.options[i].id)].apply(request, line.options[i].argument);
    // A bad value is told before a problem that ReadCommandLine found in the words themselves.
    if (request.error.empty()) request.error = line.error;
    // Set before the checks below, since FileOptionsError counts the names and may take the last
    // one out.
    request.names = line.names;
    // Goes by position, so --output must stay the last row; an option added after it would be
    // taken for -o here.
    bool outputGiven = HasOption(line, static_cast<int>(options.size() - 1));  // -o, the table's last
    // An empty name would look to PictureNames like no -o at all, and the picture would land
    // beside its source.
    if (request.error.empty() && outputGiven && request.outputName.empty()) request.error = "-o names no file";
    bool widthGiven = HasOption(line, OptionId("--width"));
    if (request.error.empty()) request.error = FileOptionsError(request, outputGiven, widthGiven);
    // Runs last, as it relies on the clashes being ruled out already.
    if (request.error.empty()) request.error = IdleOptionError(request, line);
    return request;
}

std::string ViewerHelp() {
    std::string text =
        "Usage: kelvoran-view [OPTION]... FILE...\n"
        "  or:  kelvoran-view --compare [OPTION]... SOURCE CONVERTED [--png OUT.png]\n"
        "  or:  kelvoran-view --png [OPTION]... FILE... | --ansi FILE [-o OUT]\n"
        "  or:  kelvoran-view --gif [--baud=BPS] [OPTION]... FILE...\n"
        "  or:  kelvoran-view --png|--gif -t DIR [--width=N] [OPTION]... FILE...\n"
        "  or:  kelvoran-view --gallery=DIR [OPTION]... FILE...\n"
        "Draw ANSI art, or AVATAR/0 art for names ending in .avt, as a terminal shows it.\n\n";
    // Options appear in the order of the table, so moving a row also moves its help.
    for (const ViewOption& option : options) text += option.help;
    text +=
        "\nExit status: 0 when every file was shown or written (--compare: the same), 1 when a file\n"
        "could not be read or shown (--compare: they differ), 2 on a usage error\n"
        "(--compare: also on trouble).\n";
    return text;
}
