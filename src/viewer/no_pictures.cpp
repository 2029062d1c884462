// The viewer of a build made without libansilove and libgd: the picture
// options are refused before any of these is called.
#include "viewer/picture_files.h"

bool PicturesBuilt() { return false; }

int WritePictures(const ViewOptions&, Reporter&) { return 2; }

int WriteComparePicture(const ViewOptions&, Reporter&) { return 2; }
