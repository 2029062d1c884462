#pragma once

#include "writers/page_spelling.h"

// How a cell looks once written in PCBoard codes.
Cell SeenInPcBoard(Cell cell);

// The finished screen in PCBoard `@X` colour codes (the attribute byte in
// upper-case hex) and `@CLS@`, glyphs and line ends, written so that the BBS
// readers and libansilove's loader draw it alike: no lower-case hex, no `@`
// that starts no code, no @X00 or @XFF (they save and restore the attribute
// to the BBS readers), no other macro.
EncodedPage WritePcBoardPage(const Screen& screen, const PageForm& form, const ByteSink& sink, const MarkSink& marks);
