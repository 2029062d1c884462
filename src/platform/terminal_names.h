#pragma once

#include <string>
#include <string_view>

// A file name as a terminal may safely be shown it, the way ls shows names:
// every control byte (00-1F and 7F) becomes "?", so that a name cannot move
// the cursor, clear the screen or retitle the window. All other bytes stay.
std::string NameForTerminal(std::string_view name);
