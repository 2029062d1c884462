#pragma once

#include <string_view>

#include "screen/format_codes.h"

// PCBoard display files: `@X` and two upper-case hex digits set the whole
// attribute, background first; @X00 keeps the attribute and @XFF brings it
// back. Of the `@NAME@` macros, @CLS@ clears, @CLREOL@ clears to the end of
// the row and @POS:nn@ moves to column nn; @PAUSE@, @MORE@, @BEEP@ and
// @DELAY:nn@ draw nothing. Every other `@` is text, so macros a board fills
// in with a caller's data (@USER@) show as written.
constexpr char pcboardLead = '@';

// `held` starts with the lead byte.
CodeMatch MatchPcboardCode(std::string_view held);
