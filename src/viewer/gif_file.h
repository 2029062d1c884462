#pragma once

#include "cli/reporter.h"
#include "viewer/view_request.h"

// An animated GIF of each file as a caller sees it arrive at the request's
// line speed: FILE.gif beside it, or the name -o gives for one file. Returns
// the exit status.
int WriteGifs(const ViewRequest& request, Reporter& reporter);
