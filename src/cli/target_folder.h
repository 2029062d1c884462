#pragma once

#include <string>
#include <string_view>

// The files of one run put in one folder (-t DIR), named alike by both
// programs.

// The name without its folders and its last extension, then "." and the
// extension, in the folder ("art/MENU.V2.ANS" in "out": "out/MENU.V2.avt";
// ".plan": ".plan.avt").
std::string TargetName(const std::string& folder, const std::string& sourceName, std::string_view extension);
// The usage error of a second -t: which folder was meant is not guessed.
std::string SecondTargetFolder(const std::string& first, const std::string& second);
