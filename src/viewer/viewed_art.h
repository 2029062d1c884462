#pragma once

#include <string>

#include "art_source/art_source.h"
#include "cli/reporter.h"
#include "platform/files.h"
#include "sauce/sauce_fields.h"
#include "sauce/sauce_record.h"
#include "screen/screen.h"
#include "viewer/view_request.h"

// A file drawn as the viewer shows it: in the format --from names, else in
// the one its extension says (.avt as AVATAR/0 read by the chosen terminal,
// .pcb, .pipe, .asc and .utf8ans with their codes), else as ANSI; its text as
// the converter reads it, and its SAUCE record.
struct ViewedArt {
    Screen screen;
    bool hasRecord = false;
    SauceFields fields;
    SauceRecord record;          // as read, to be kept behind a copy in another format
    FileStatus identity;         // the file read, which no output of the run may replace
    std::uint64_t fileSize = 0;  // of a regular file, its record included
};

// The reading of a file of that name as the request asks.
Reading ReadingFor(const std::string& name, const ViewRequest& request);

// The page's width: the request's, else the record's for ANSI art, else 80.
int PageColumnsFor(const std::string& name, const ViewRequest& request, const ViewedArt& art);

// False when the file cannot be read, is wider than a page or goes past the
// page; the reporter has then named it.
bool DrawViewedArt(const std::string& name, const ViewRequest& request, Reporter& reporter, ViewedArt& art);

// Opens the file and reads its record, for a reading of its own; false when
// it cannot, and the reporter has named it.
bool OpenViewedArt(const std::string& name, Reporter& reporter, ArtSource& source, ViewedArt& art);
