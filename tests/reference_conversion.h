#pragma once

#include <string>

#include "memory_conversion.h"

// The conversion loop written the plain way, one Read and one end test per
// byte, as the rules state it: the model the fast loop must match byte for byte.
Converted ReferenceConversion(const std::string& input);
