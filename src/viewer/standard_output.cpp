/*
 * Sends all output to descriptor 1 through WriteOut, whose StandardOutput carries the first error
 * from call to call.
 */
#include "viewer/standard_output.h"

#include <cerrno>

#include "platform/files.h"
#include "platform/standard_streams.h"

StandardOutput OpenStandardOutput() {
    ReserveStandardStreams();
    return StandardOutput{ClosedAtStart(1) ? EBADF : 0};
}

void WriteOut(StandardOutput& out, std::string_view text) {
    if (out.error == 0) out.error = WriteAllBytes(1, text.data(), text.size());
}

ByteSink OutputSink(StandardOutput& out) {
    // The sink keeps the address of out, which must therefore outlive it.
    return ByteSink{&out, [](void* context, const std::uint8_t* data, std::size_t size) {
                        WriteOut(*static_cast<StandardOutput*>(context),
                                 std::string_view(reinterpret_cast<const char*>(data), size));
                    }};
}

bool OutputIsAmong(const std::vector<std::string>& names) {
    FileStatus output, named;
    // Pipes and terminals end here, as only a regular file can also be one of the inputs.
    if (StatusOfDescriptor(1, output) != 0 || !output.regular) return false;
    for (const std::string& name : names)
        if (StatusOfName(name, named) == 0 && SameFile(named, output)) return true;
    return false;
}
