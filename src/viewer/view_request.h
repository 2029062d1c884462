#pragma once

#include <string>
#include <vector>

#include "sauce/ice_colours.h"
#include "screen/reading.h"

// What a kelvoran-view command line asks for.

// The AVATAR/0 reader an .avt file is drawn as; ANSI files are read as ANSI.
enum class TerminalKind {
    Ansi,    // an AVATAR terminal that also reads ANSI sequences
    Avatar,  // a pure AVATAR/0 terminal
    Qodem,   // Qodem 1.0.1, with its ANSI fallback
};

struct ViewRequest {
    bool help = false;
    bool version = false;
    bool info = false;
    bool compare = false;
    bool cursorCounts = false;
    TerminalKind terminal = TerminalKind::Ansi;
    std::string from;  // --from: the format every FILE is read in; empty: by its extension
    IceChoice ice = IceChoice::FromRecord;
    int columns = 0;  // the page's width; 0: as the SAUCE record says, else 80
    BareLineFeed bareLineFeed = BareLineFeed::NewLine;
    bool png = false;           // pictures; with compare, one picture of both
    bool ansi = false;          // the page as ANSI text
    bool gif = false;           // animated pictures of the art arriving
    int lineSpeed = 9600;       // --baud, bits per second, for --gif
    std::string outputName;     // -o: the picture or ANSI file, for one file
    std::string targetFolder;   // -t: the folder of every picture
    std::string galleryFolder;  // --gallery: the folder of the page and its pictures
    int thumbnailWidth = 0;     // --width: pictures this many pixels wide; 0 for their own width
    int fontWidth = 0;          // 8 or 9; 0: as the SAUCE record's letter spacing says
    int scale = 1;
    std::vector<std::string> names;  // with compare and png: SOURCE, CONVERTED (the picture's name taken out)
    std::string error;               // a usage error, GNU worded; empty when the line is good
};

ViewRequest ReadViewRequest(const std::vector<std::string>& words);
// The text of --help.
std::string ViewerHelp();
