#pragma once

// How a screen reads its bytes. Each reading the screen model knows is a
// field here, so that a new one (another meaning of a code, a colour rule)
// is a field with its default, not a new kind of screen.

enum class ScreenMode {
    Ansi,    // ANSI sequences; every other byte but CR, LF, BS is a glyph
    Avatar,  // AVATAR/0 codes as well; ANSI sequences are still understood
};

// What a glyph written in the last column does to the cursor.
enum class LineWrap {
    Immediate,  // the PC console: the cursor moves to the next line at once
    Deferred,   // VT100 style: it stays in the last column until the next glyph
};

// What an AVATAR/0 reader does with an escape sequence (ANSI art reads them always).
enum class EscapeReading {
    Understood,  // an AVATAR terminal that also reads ANSI
    Printed,     // a pure AVATAR/0 terminal: ESC and the bytes after it are glyphs
    // Qodem 1.0.1: after a sequence other than a colour one, AVATAR codes are
    // drawn as glyphs (0C clears as in ANSI) until the next printable byte.
    QodemFallback,
};

// The colour an AVATAR/0 clear (0C) leaves the screen in; readers differ.
enum class AvatarClear {
    InForce,  // the attribute in force, as an ANSI clear does
    Cyan,     // attribute 03, as the AVATAR/0 definition says
    Grey,     // attribute 07, the console's own
};

// The codes a BBS package adds to ANSI text, or the text's encoding; each
// has its own reader, which hands the same events to the terminal state.
enum class TextFormat {
    Cp437,    // the bytes as they stand: ANSI art, or AVATAR/0 with that dialect
    Utf8,     // ANSI sequences, glyphs as UTF-8 characters
    Pcboard,  // @X colour codes and @ macros
    Pipe,     // |00-|31 colour codes
    CtrlA,    // 01 and an operand byte
};

// What a line feed that does not come right after a carriage return does.
// Art files end their lines so, and mean a new line: BBSes send such a file
// with every bare LF made CR LF, and the art renderers draw it so.
enum class BareLineFeed {
    NewLine,  // to the start of the next row, as CR LF
    Down,     // one row down in the same column, as a terminal on a raw line
};

struct Reading {
    ScreenMode dialect = ScreenMode::Ansi;
    TextFormat format = TextFormat::Cp437;
    LineWrap wrap = LineWrap::Immediate;
    EscapeReading escapes = EscapeReading::Understood;
    AvatarClear avatarClear = AvatarClear::InForce;
    BareLineFeed bareLineFeed = BareLineFeed::NewLine;
};
