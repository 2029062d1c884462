#pragma once

#include <string>
#include <vector>

#include "viewer/view_request.h"
#include "viewer/viewed_art.h"

// What a user should know before trusting a drawing of the file: escape
// sequences in AVATAR art read as ANSI, a width other than the page's, bare
// line feeds and how they were read. Each a sentence without the file's name.
std::vector<std::string> ReadingNotes(const ViewRequest& request, const ViewedArt& art);
