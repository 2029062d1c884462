#include "translator/colour_parameters.h"

#include "base/control_bytes.h"

namespace {

// The field's digits as a parameter, when they are one: one to three digits
// with no leading zero (or the single digit 0), worth at most 255.
void AddField(const std::uint8_t* digits, const std::uint8_t* end, ParameterSet& found) {
    auto length = end - digits;
    if (length == 0 || length > 3 || (length > 1 && digits[0] == '0')) return;
    unsigned value = 0;
    for (; digits < end; ++digits) value = value * 10 + static_cast<unsigned>(*digits - '0');
    if (value <= 255) found.Set(value);
}

}  // namespace

// A "[" or ";" starts a candidate; its digit string is taken whole, so it
// matches n's text exactly or not at all; "m" or ";" must follow.
ParameterSet FindParameters(std::string_view sequence) {
    ParameterSet found;
    auto bytes = reinterpret_cast<const std::uint8_t*>(sequence.data());
    std::size_t size = sequence.size();
    for (std::size_t i = 0; i < size; ++i) {
        if (sequence[i] != '[' && sequence[i] != ';') continue;
        std::size_t end = i + 1;
        while (end < size && IsDigit(sequence[end])) ++end;
        if (end < size && (sequence[end] == 'm' || sequence[end] == ';')) AddField(bytes + i + 1, bytes + end, found);
    }
    return found;
}

// With only digits and ";" after the "[", the candidates are exactly the
// fields between the separators.
const std::uint8_t* ScanPlainColourSequence(const std::uint8_t* from, const std::uint8_t* limit, ParameterSet& found) {
    const std::uint8_t* field = from;
    for (; from < limit; ++from) {
        if (static_cast<unsigned>(*from - '0') < 10) continue;
        if (*from != ';' && *from != 'm') break;
        AddField(field, from, found);
        if (*from == 'm') break;
        field = from + 1;
    }
    return from;
}
