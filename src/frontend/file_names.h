#pragma once

#include <string>

// The name unchanged when it holds a "." anywhere, else name "." extension.
std::string WithDefaultExtension(const std::string& name, const std::string& extension);
// Everything up to and including the first "." of the source name, then "avt".
std::string DerivedDestinationName(const std::string& sourceName);
// Equal as text without regard to letter case.
bool SameNameIgnoringCase(const std::string& first, const std::string& second);
// Ends in ".ans" in any letter case: the name of an ANSI source.
bool HasAnsiExtension(const std::string& name);
