#pragma once

#include <string>

#include "screen/screen.h"

// The screen as UTF-8 text with 16-colour SGR sequences for a terminal:
// bold is the bright foreground, blink the bright background; colours are
// reset at the end of every line.
std::string RenderScreen(const Screen& screen);
