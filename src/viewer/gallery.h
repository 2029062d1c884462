#pragma once

#include "cli/reporter.h"
#include "viewer/view_request.h"

// kelvoran-view --gallery DIR FILE...: one HTML page, DIR/index.html, with
// the pictures it shows beside it in DIR, that opens from disk and needs
// nothing else. Files of one name (without folders and last extension) are
// a source, the first of them given, and its conversions: each conversion
// is shown beside the source as --compare --png shows them, its differing
// cells framed, with the verdict of --compare; every file with its size and
// the viewer's notes; a file alone as a thumbnail. DIR is made when missing.
// Returns the exit status: 0 when every file was drawn and every pair is the
// same, 1 when a pair differs or a file could not be drawn, 2 on trouble
// writing the gallery.
int WriteGallery(const ViewRequest& request, Reporter& reporter);
