#pragma once

#include <string>

#include "sauce/sauce_fields.h"

// The SAUCE record's fields as lines of text for --info. The record's text is
// code page 437: shown in UTF-8, every control byte as "?", so that a field
// cannot move the cursor or retitle the window.
std::string SauceInfo(const SauceFields& fields);
// A byte string of the record, terminal-safe.
std::string RecordText(const std::string& bytes);
