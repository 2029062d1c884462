#pragma once

#include <string>
#include <vector>

#include "cli/reporter.h"

// The files a run writes (pictures, animations), the i-th made from the i-th
// file read: a file named like one to be read would replace it, before it is
// read or after, and two of one name would leave only the last. Each clash is
// told before anything is drawn; true when there is none.
bool OutputNamesAreSafe(const std::vector<std::string>& outputs, const std::vector<std::string>& drawnFrom,
                        Reporter& reporter);
