#pragma once

#include "cli/reporter.h"
#include "viewer/standard_output.h"
#include "viewer/view_request.h"

// PNG pictures of drawn files, where the build has libansilove.

// False in a build made without libansilove and libgd.
bool PicturesBuilt();
// A picture of each file: the name given by -o for one file, else the file's
// name with ".png" added. Returns the exit status.
int WritePictures(const ViewRequest& request, Reporter& reporter);
// SOURCE and CONVERTED side by side in the picture -o names, each cell that
// looks different framed; "same" or how many cells differ on standard output.
// Returns 0 when the pages are the same, 1 when they differ, 2 on trouble.
int WriteComparePicture(const ViewRequest& request, Reporter& reporter, StandardOutput& out);
