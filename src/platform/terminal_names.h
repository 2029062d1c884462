#pragma once

#include <string>
#include <string_view>

// A file name as a terminal may safely be shown it: every control becomes
// "?", so that a name cannot move the cursor, clear the screen or retitle the
// window. Controls are the bytes 00-1F and 7F, the C1 controls U+0080-U+009F
// in their UTF-8 form (one "?" for the character), and the bytes 80-9F that
// are no part of a UTF-8 character, which a terminal reading 8-bit controls
// would obey. All other bytes stay.
std::string NameForTerminal(std::string_view name);
