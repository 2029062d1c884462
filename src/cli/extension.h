#pragma once

#include <string_view>

// The name ends in the extension (".ans") in any letter case.
bool HasExtension(std::string_view name, std::string_view extension);
