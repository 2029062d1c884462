#pragma once

#include "pictures/picture.h"
#include "viewer/view_request.h"
#include "viewer/viewed_art.h"

// How the request draws a file's pictures: iCE colours as the record says,
// unless an option forces them on or off.
PictureOptions PictureOptionsFor(const ViewRequest& request, const ViewedArt& art);
