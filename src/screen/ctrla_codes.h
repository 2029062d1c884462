#pragma once

#include <string_view>

#include "screen/format_codes.h"

// Ctrl-A codes: byte 01 and one operand, letters in either case.
//   K R G Y B M C W  foreground colour, the bright bit kept
//   0-7              background colour (ANSI order: 0 black, 1 red ... 7 grey)
//   H bright, I blink, E bright background (attribute bit 7, as blink),
//   N normal (grey on black)
//   L clear the screen, ' home, > clear to the end of the row, J clear to
//   the end of the screen, [ CR, ] LF, < one column left,
//   80h and above: right by (operand - 7Fh) columns
//   A a literal 01, + and - push and pop the attribute, upper-case Z ends the text.
// Any other operand draws nothing: both bytes are dropped.
constexpr char ctrlALead = '\x01';

// `held` starts with the lead byte.
CodeMatch MatchCtrlACode(std::string_view held);
