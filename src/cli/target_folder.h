#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/reporter.h"

// The files of one run put in one folder (-t DIR), named alike by both
// programs.

// The name without its folders and its last extension, then "." and the
// extension, in the folder ("art/MENU.V2.ANS" in "out": "out/MENU.V2.avt";
// ".plan": ".plan.avt").
std::string TargetName(const std::string& folder, const std::string& sourceName, std::string_view extension);
// Two FILEs for one destination, and a destination that would replace one of
// the FILEs: each is told, and false returned, so that nothing is written.
bool TargetsAreSafe(const std::vector<std::string>& sources, const std::vector<std::string>& destinations,
                    Reporter& reporter);
