// Converts arbitrary bytes in memory and checks what must hold for every input:
// the loop ends, agrees with the plain reference loop at two refill sizes, and
// reproduces text without escape sequences exactly.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "memory_conversion.h"
#include "reference_conversion.h"

namespace {

// Undoes the repeat codes of a conversion that held no ESC and no 0x19.
std::string ExpandRepeats(const std::string& output) {
    std::string expanded;
    for (std::size_t i = 0; i < output.size(); ++i) {
        if (output[i] == '\x19' && i + 2 < output.size()) {
            expanded.append(static_cast<unsigned char>(output[i + 2]), output[i + 1]);
            i += 2;
        } else {
            expanded += output[i];
        }
    }
    return expanded;
}

void Check(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string input(reinterpret_cast<const char*>(data), size);
    Converted fast = ConvertBytes(input);
    Converted chunked = ConvertBytes(input, 1 + size % 97);
    Converted reference = ReferenceConversion(input);
    Check(fast.output == reference.output && fast.marks == reference.marks);
    Check(chunked.output == reference.output && chunked.marks == reference.marks);

    if (input.find_first_of(std::string("\x1b\x19", 2)) == std::string::npos) {
        // Everything up to where the loop stopped comes back; it stops at a
        // 0x1A or at the end, where one 0x1A may be added.
        std::string expanded = ExpandRepeats(fast.output);
        std::string withEnd = input + '\x1a';
        Check(withEnd.compare(0, expanded.size(), expanded) == 0);
        Check(expanded.size() >= input.size() || input[expanded.size()] == '\x1a');
    }
    return 0;
}
