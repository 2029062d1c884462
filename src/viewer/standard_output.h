#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/byte_sink.h"

// Standard output, where the first failed write (a full disk, a closed
// descriptor) is kept, and nothing more is written, so that the run can end
// with a message and status 1 as cat does.
struct StandardOutput {
    int error = 0;
};

// How messages name standard output.
inline constexpr const char* standardOutputName = "standard output";

// Notes a closed standard output before any file could take its descriptor.
StandardOutput OpenStandardOutput();
void WriteOut(StandardOutput& out, std::string_view text);
ByteSink OutputSink(StandardOutput& out);
// True when standard output is a regular file that one of the names leads to
// (">> a.ans"): what is written there would be added to what is read.
bool OutputIsAmong(const std::vector<std::string>& names);
