#pragma once

#include <cstdint>
#include <string_view>

#include "screen/code_reader.h"
#include "screen/page.h"
#include "screen/parser.h"
#include "screen/reading.h"
#include "screen/terminal_state.h"

// A model of the PC text screen that ANSI art and AVATAR/0 codes draw on:
// as wide as its page (80 columns unless set), at most pageRows rows, one
// character and one PC text attribute per cell. What would fall below the last row is dropped. Bytes go through
// the parser to the terminal state, which draws on the page.

struct Screen {
    Reading reading;
    Parser parser;
    TerminalState terminal;
    Page page;
    CodeReader codes;  // for a reading.format other than Cp437
};

Screen MakeScreen(ScreenMode mode, LineWrap wrap = LineWrap::Immediate);
void DrawBytes(Screen& screen, std::string_view bytes);
// The source has no more bytes: a BBS code begun and not finished is text.
void EndOfBytes(Screen& screen);
// A 0x1A ended the text: nothing more is drawn.
bool TextEnded(const Screen& screen);
// Something was drawn or erased below the page's last row.
bool WentPastPage(const Screen& screen);
// The cell at row and column; blank when the art never reached it.
Cell CellAt(const Screen& screen, int row, int column);
// Rows up to the last one that shows something: a glyph, or a blank whose
// background or blink is not black's.
int UsedRows(const Screen& screen);
// The rows a viewer shows: the used ones, and at least the 25 rows of a
// terminal's screen when the art cleared it, since the clear covers them all.
int RowsToShow(const Screen& screen);
// The rows a picture shows: the used ones, as an art renderer draws them, so
// that a black clear adds no empty rows below the art. Where nothing shows at
// all, the page as it stands: a cleared screen's 25 rows, or one blank row.
int PictureRows(const Screen& screen);
