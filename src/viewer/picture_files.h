#pragma once

#include <string>
#include <vector>

#include "cli/reporter.h"
#include "viewer/view_options.h"

// PNG pictures of drawn files, where the build has libansilove.

// False in a build made without libansilove and libgd.
bool PicturesBuilt();
// A picture of each file: the name given by -o for one file, else the
// file's name with ".png" added. Returns the exit status.
int WritePictures(const ViewOptions& options, Reporter& reporter);
// Both files side by side, the differing cells framed, in the picture named
// by the options; says "same" or how many cells differ on standard output.
// Returns 0 when the pages are the same, 1 when they differ or failed.
int WriteComparePicture(const ViewOptions& options, Reporter& reporter);
