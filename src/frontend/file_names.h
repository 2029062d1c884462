#pragma once

#include <string>
#include <string_view>

// The name unchanged when it holds a "." anywhere, else name "." extension.
std::string WithDefaultExtension(const std::string& name, std::string_view extension);
// Everything up to and including the first "." of the source name, then the extension.
std::string DerivedDestinationName(const std::string& sourceName, std::string_view extension);
// Equal as text without regard to letter case.
bool SameNameIgnoringCase(const std::string& first, const std::string& second);
// Ends in ".ans" in any letter case: the name of an ANSI source.
bool HasAnsiExtension(const std::string& name);
// Two names for one file: equal text in any letter case, or one existing file
// reached by two paths (a link, "./PIC.ANS" beside "PIC.ANS"). Converting a
// file onto itself would truncate it before it is read.
bool DenoteSameFile(const std::string& sourceName, const std::string& destinationName);
// An ANSI file already there is a source, not a destination: "kelvoran *.ans"
// hands the second source over as the destination.
bool ExistingAnsiFile(const std::string& destinationName);
