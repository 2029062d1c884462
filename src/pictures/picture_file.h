#pragma once

#include <string>

// Writes a picture's PNG bytes to the file, replacing what it held; returns
// the reason of a failure (the system's text for the error), or nothing.
std::string SavePicture(const std::string& png, const std::string& name);
