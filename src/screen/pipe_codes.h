#pragma once

#include <string_view>

#include "screen/format_codes.h"

// Pipe colour codes: `|` and two decimal digits. |00-|07 set a dark
// foreground and |08-|15 a bright one, |16-|23 the background (blink left
// as it is), |24-|31 the background with blink (a bright background where
// iCE colours are on). `||` is one `|`. Anything else after a `|` is text:
// |32 and above, one digit alone, and the two-letter codes a board fills in
// at display time.
constexpr char pipeLead = '|';

// `held` starts with the lead byte.
CodeMatch MatchPipeCode(std::string_view held);
