#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/reporter.h"
#include "viewer/view_request.h"

// Where each file's picture goes: with -t, DIR/NAME.EXT named as kelvoran -t
// names its files; else the name -o gives, for one file; else the file's
// name with ".EXT" added, beside it. A -t folder that is missing or no
// folder, two files for one picture and a picture that would replace one of
// the files are told before anything is written, and nothing is returned.
std::vector<std::string> PictureNames(const ViewRequest& request, std::string_view extension, Reporter& reporter);
