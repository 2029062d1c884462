// The viewer of a build made without libansilove and libgd: the picture
// options are refused before either of the others is called.
#include "viewer/gallery.h"
#include "viewer/gif_file.h"
#include "viewer/picture_files.h"

bool PicturesBuilt() { return false; }

int WritePictures(const ViewRequest&, Reporter&) { return 2; }

int WriteComparePicture(const ViewRequest&, Reporter&, StandardOutput&) { return 2; }

int WriteGifs(const ViewRequest&, Reporter&) { return 2; }

int WriteGallery(const ViewRequest&, Reporter&) { return 2; }
