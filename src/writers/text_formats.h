#pragma once

#include "writers/text_codes.h"

// The text formats' codes, one file each.

// ANSI in code page 437 as `kelvoran-view --ansi` writes it: every cell up
// to a row's last shown one written, blanks included.
extern const TextCodes paintedAnsiCodes;
// ANSI in code page 437, compact: cursor moves over the cells the page never
// wrote where they are shorter.
extern const TextCodes ansiCodes;
// The compact ANSI with every glyph as its UTF-8 character, 01-1F and 7F
// included (as the pictures the PC shows for them), so that no control byte
// stands for a glyph.
extern const TextCodes utf8AnsiCodes;
// PCBoard `@X` colour codes and `@CLS@`.
extern const TextCodes pcBoardCodes;
// Pipe colour codes `|00`-`|23`; with iCE colours also `|24`-`|31` for the
// bright backgrounds.
extern const TextCodes pipeCodes;
extern const TextCodes pipeIceCodes;
// Ctrl-A attribute codes, clear, erase to the end of the row and moves right.
extern const TextCodes ctrlACodes;
