/*
 * Writes the fixed texts of a run to the console and words the count of bare line feeds. The
 * colour is state held by the console: a text keeps the colour set last, so the order of the calls
 * decides how each part looks. Colours aren't restored at the end of a function, and whatever is
 * written next inherits them.
 */
#include "cli/console_texts.h"

void ShowBanner(Console& console) {
    SetColour(console, lightMagenta);
    WriteText(console, "KELVORAN ");
    SetColour(console, magenta);
    WriteText(console, "version 1\u00df ");
    SetColour(console, lightGrey);
    WriteText(console, "by Vashtorn\r\n\r\n");
}

// Leaves yellow in force, which ShowOptions then takes over when it follows.
void ShowUsage(Console& console) {
    SetColour(console, yellow);
    WriteText(console, "\r\n");
    WriteText(console, "Syntax:   KELVORAN source[.ans] [destination.avt]\r\n");
    WriteText(console, "\r\n");
    WriteText(console, "Wildcards not accepted.\r\n");
    WriteText(console, "Please use the FOR command to convert multiple files.\r\n");
    // The backquote opens a quotation that the apostrophe after the mark closes. The line is split
    // into three writes only so that the mark alone appears in cyan, as it does during a
    // conversion.
    WriteText(console, "`");
    SetColour(console, cyan);
    WriteText(console, consoleMark);
    SetColour(console, yellow);
    WriteText(console, "' = is displayed for each actual code conversion.\r\n");
    WriteText(console, "        (some codes don't have an avatar code replacement)\r\n");
}

// Sets no colour of its own, so it appears in the one in force.
void ShowOptions(Console& console) {
    // The adjacent literals join into one string, so each line needs its own \r\n. The exit
    // statuses listed at the end are decided elsewhere, in EndOfRun among other places: a change
    // there has to be repeated here by hand.
    WriteText(console,
              "\r\n"
              "Usage:    kelvoran [-s] source[.ans] [destination.avt]\r\n"
              "          kelvoran [-s] [-q] [--to=FORMATS] -t DIR FILE...\r\n"
              "          kelvoran [-s] [-q] [--to=FORMATS] SOURCE|- [DESTINATION|-]\r\n"
              "\r\n"
              "Options, anywhere before a \"--\" (which ends them):\r\n"
              "  -s, --screen                draw the art, then write the finished screen in AVATAR/0 codes alone\r\n"
              "  -t, --target-directory=DIR  convert every FILE into DIR/NAME.avt, NAME being the FILE's name\r\n"
              "                              without its folders and its last extension\r\n"
              "      --bare-lf=HOW           how the drawn page (-s, and the formats written from it) reads a\r\n"
              "                              line feed with no CR before it: newline (default: a new line,\r\n"
              "                              as art files mean it) or down (one row down, same column)\r\n"
              "  -q, --quiet                 show errors only\r\n"
              "      --crlf                  write each LF of the source that has no CR before it as CR LF,\r\n"
              "                              for readers on a raw line (the default engine)\r\n"
              "      --to=FORMATS            write each format named (commas between them), each file named\r\n"
              "                              by its extension: avt (the default), ans, utf8ans, pcb, pipe,\r\n"
              "                              ctrla (.asc); all but avt are written from the drawn screen\r\n"
              "      --from=FORMAT           read every source as FORMAT: avt, ans, utf8ans, pcb, pipe or ctrla\r\n"
              "                              (default: by its extension; else ans)\r\n"
              "  -h, --help                  show this help\r\n"
              "      --version               show the version\r\n"
              "\r\n"
              "A \"-\" as the source reads standard input, as the destination writes standard output.\r\n"
              "Exit status: 0 all converted, 1 a file not converted, 2 a wrong command line,\r\n"
              "NNN the error number of a failed file operation (the two-name form), 255 Ctrl-C.\r\n");
}

// Names go through WriteName and fixed words through WriteText; keep a name that comes from the
// command line on the WriteName side.
void ShowConversionHeader(Console& console, const std::string& sourceName, const std::string& destinationName) {
    SetColour(console, blue);
    WriteText(console, "Converting ANSI to Avatar Format...\n\r\n");
    SetColour(console, lightGreen);
    WriteName(console, sourceName);
    SetColour(console, green);
    WriteText(console, "----------->");
    SetColour(console, lightGreen);
    WriteName(console, destinationName);
    WriteText(console, "\n\r\n");
    // The progress marks that follow appear in cyan.
    SetColour(console, cyan);
}

// Sets no colour, so after a conversion header it stays in the cyan of the progress marks unless
// something changed it in between.
void ShowCompletion(Console& console) {
    WriteText(console, "\n\n\r\n");
    WriteText(console, "\n\nProgram complete.\n\r\n");
}

// The count picks both the noun and, for new lines, the ending: 1 with asNewLines gives "1 bare LF
// read as a new line", 57 gives "57 bare LFs read as new lines". "one row down" is the same for
// any count, and 0 takes the plural.
std::string BareLineFeedsRead(std::uint64_t count, bool asNewLines) {
    return std::to_string(count) + (count == 1 ? " bare LF read as " : " bare LFs read as ") +
           (asNewLines ? (count == 1 ? "a new line" : "new lines") : "one row down");
}
