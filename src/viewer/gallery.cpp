/*
 * Builds an HTML page that shows each source beside its conversions, with the pictures it links in
 * the same folder. WriteGallery groups the names, checks the output names before drawing, then
 * lets AddGroup draw, compare and save one group at a time. Writer carries what the groups share:
 * the files read so far, the thumbnail cache and whether a picture failed. GalleryPage gathers the
 * HTML and the counts, and the index is written last because its heading needs the final counts.
 */
#include "viewer/gallery.h"

#include <map>
#include <string>
#include <vector>

#include "cli/target_folder.h"
#include "pictures/compare_picture.h"
#include "pictures/thumbnail.h"
#include "platform/destination.h"
#include "platform/files.h"
#include "screen/screen_compare.h"
#include "viewer/compare_report.h"
#include "viewer/output_names.h"
#include "viewer/picture_look.h"
#include "viewer/reading_notes.h"
#include "viewer/viewed_art.h"

namespace {

constexpr int thumbnailWidth = 320;

// A source and the files converted from it, by their places in the names.
struct Group {
    std::string base;  // the name without folders and last extension
    std::vector<std::size_t> files;
};

// Groups keep the order in which their bases first appear, and files the order given, so the first
// file of a group is its source: a.ans, b.ans, a.avt gives a with places 0 and 2, then b with 1.
std::vector<Group> GroupsOf(const std::vector<std::string>& names) {
    std::vector<Group> groups;
    std::map<std::string, std::size_t> byBase;
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::string base = TargetName("", names[i], "");
        base.pop_back();  // the dot before the empty extension
        auto [found, added] = byBase.emplace(base, groups.size());
        if (added) groups.push_back({base, {}});
        groups[found->second].files.push_back(i);
    }
    return groups;
}

// The part after the last dot of the name itself. Dots in folders do not count, and a leading dot
// begins no extension: x.y/a.avt gives avt, .avt gives nothing.
std::string Extension(const std::string& name) {
    std::string last = name.substr(name.rfind('/') == std::string::npos ? 0 : name.rfind('/') + 1);
    std::size_t dot = last.rfind('.');
    return dot == std::string::npos || dot == 0 ? "" : last.substr(dot + 1);
}

// Escapes for text and for double-quoted attributes alike; a single quote passes through, so
// attributes built with this must use double quotes.
std::string Html(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        switch (c) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            default: escaped += c;
        }
    }
    return escaped;
}

// A picture's name in the folder, as the page links it: only the name.
std::string Link(const std::string& picture) {
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole name is kept.
    std::string name = picture.substr(picture.rfind('/') + 1);
    std::string link;
    for (char c : name) {
        auto byte = static_cast<unsigned char>(c);
        // Compared as unsigned, so bytes from 0x80 up fall outside the ranges and are escaped one
        // by one, as a space becomes %20.
        bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
                     c == '.' || c == '-' || c == '_';
        if (plain) {
            link += c;
        } else {
            const char* hex = "0123456789ABCDEF";
            link += '%';
            link += hex[byte >> 4];
            link += hex[byte & 15];
        }
    }
    return link;
}

std::string Bytes(std::uint64_t size) { return std::to_string(size) + (size == 1 ? " byte" : " bytes"); }

const char* pageStart = R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>)";

const char* style = R"(</title>
<style>
body { background: #202020; color: #d0d0d0; font: 14px/1.4 sans-serif; margin: 16px; }
h1 { font-size: 20px; }
section { border-top: 1px solid #505050; padding: 8px 0 16px; }
h2 { font-size: 16px; margin: 4px 0; }
.verdict { font-weight: bold; }
.same { color: #55ff55; }
.differs { color: #ff5555; }
.unread { color: #ffff55; }
ul { margin: 4px 0; }
img { display: block; margin-top: 6px; image-rendering: pixelated; }
</style>
</head>
<body>
)";

struct GalleryPage {
    std::string html;
    std::size_t files = 0;
    std::size_t pairs = 0;
    std::size_t differing = 0;
    std::size_t unread = 0;
};

void AddNotes(std::string& html, const std::string& name, const std::vector<std::string>& notes) {
    if (notes.empty()) return;
    html += "<ul class=\"notes\">\n";
    for (const std::string& note : notes) html += "<li>" + Html(name) + ": " + Html(note) + "</li>\n";
    html += "</ul>\n";
}

struct Writer {
    const ViewRequest& request;
    Reporter& reporter;
    std::vector<FileStatus> read;
    ThumbnailCache thumbnails;
    bool troubled = false;

    // Returns whether the picture was written, so that callers link only images that exist. A
    // failure is reported and remembered in `troubled`, and the run goes on.
    bool Save(const Picture& picture, const std::string& name) {
        if (!picture.error.empty()) {
            ReportProblem(reporter, name, picture.error);
            troubled = true;
            return false;
        }
        FileFailure failure;
        DestinationOpening opening = WriteWholeFile(name, picture.png, read, failure);
        if (opening == DestinationOpening::Ready) return true;
        ReportUnwritten(reporter, name, opening, failure);
        troubled = true;
        return false;
    }
};

std::string Image(const std::string& picture, const std::string& alt) {
    return "<a href=\"" + Link(picture) + "\"><img src=\"" + Link(picture) + "\" alt=\"" + Html(alt) + "\"></a>\n";
}

// One group: the source, then each conversion beside it.
void AddGroup(Writer& writer, GalleryPage& page, const Group& group, const std::string& folder) {
    const std::vector<std::string>& names = writer.request.names;
    const std::string& sourceName = names[group.files.front()];
    page.html +=
        "<section class=\"group\" data-name=\"" + Html(group.base) + "\">\n<h2>" + Html(group.base) + "</h2>\n";
    ViewedArt source;
    page.files += group.files.size();
    if (!DrawViewedArt(sourceName, writer.request, writer.reporter, source)) {
        page.html += "<p class=\"file unread\" data-file=\"" + Html(sourceName) + "\">" + Html(sourceName) +
                     ": could not be drawn</p>\n</section>\n";
        // Without the source there is nothing to compare with, so its conversions are not opened
        // and count as undrawn with it.
        page.unread += group.files.size();
        return;
    }
    // Noted before the first Save of the group, which hands the list to WriteWholeFile along with
    // the picture.
    writer.read.push_back(source.identity);
    PictureOptions options = PictureOptionsFor(writer.request, source);
    page.html += "<p class=\"file\" data-file=\"" + Html(sourceName) + "\">" + Html(sourceName) + ": " +
                 Bytes(source.fileSize) + "</p>\n";
    AddNotes(page.html, sourceName, ReadingNotes(writer.request, source));
    // A file alone has no pair to show, so it gets a thumbnail, of at least one row even when
    // nothing was drawn.
    if (group.files.size() == 1) {
        std::string picture = folder + "/" + group.base + ".png";
        int rows = std::max(RowsToShow(source.screen), 1);
        if (writer.Save(PageThumbnail(source.screen.page, rows, options, thumbnailWidth, writer.thumbnails), picture))
            page.html += Image(picture, sourceName);
    }
    for (std::size_t k = 1; k < group.files.size(); ++k) {
        const std::string& convertedName = names[group.files[k]];
        ViewedArt converted;
        if (!DrawViewedArt(convertedName, writer.request, writer.reporter, converted)) {
            page.html += "<p class=\"file unread\" data-file=\"" + Html(convertedName) + "\">" + Html(convertedName) +
                         ": could not be drawn</p>\n";
            ++page.unread;
            // The pair is left out of the counts; the later conversions are still tried.
            continue;
        }
        writer.read.push_back(converted.identity);
        ++page.pairs;
        ScreenComparison comparison = CompareScreens(source.screen, converted.screen, 0);
        bool differs = Differs(comparison, writer.request.cursorCounts);
        page.differing += differs ? 1 : 0;
        // The order matters: with no differing cell, `differs` can be true through the cursor
        // alone.
        std::string verdict = comparison.cells == 1  ? "1 cell differs"
                              : comparison.cells > 0 ? std::to_string(comparison.cells) + " cells differ"
                              : differs              ? "the cursor ends elsewhere"
                                                     : "same";
        // The sizes are unsigned, so a conversion larger than its source must give 0 here rather
        // than wrap around.
        std::uint64_t saved = source.fileSize > converted.fileSize ? source.fileSize - converted.fileSize : 0;
        // From 8000 bytes to 2000 this reads 25 % of the source, 6000 bytes saved. An empty source
        // leaves the bracket out, as the division would be by zero.
        page.html += "<p class=\"file\" data-file=\"" + Html(convertedName) + "\">" + Html(convertedName) + ": " +
                     Bytes(converted.fileSize) +
                     (source.fileSize > 0 ? " (" + std::to_string(converted.fileSize * 100 / source.fileSize) +
                                                " % of the source, " + Bytes(saved) + " saved)"
                                          : std::string()) +
                     "</p>\n";
        AddNotes(page.html, convertedName, ReadingNotes(writer.request, converted));
        page.html += "<p class=\"verdict " + std::string(differs ? "differs" : "same") + "\" data-source=\"" +
                     Html(sourceName) + "\" data-converted=\"" + Html(convertedName) + "\">" + Html(verdict) + "</p>\n";
        // The flags lie row by row, so row 2, column 5 of an 80-column comparison is flag 165.
        // Every differing cell is passed on for the picture to frame.
        std::vector<CellPosition> cells;
        for (int row = 0; row < comparison.rows; ++row)
            for (int column = 0; column < comparison.columns; ++column)
                if (comparison.differs[static_cast<std::size_t>(row * comparison.columns + column)])
                    cells.push_back({row, column});
        // The extension tells the pictures of one group apart: a.ans with a.avt gives
        // a.vs.avt.png. NamesAreSafe builds the same name, so change both together.
        std::string picture = folder + "/" + group.base + ".vs." + Extension(convertedName) + ".png";
        Picture both =
            ComparePicture(source.screen.page, converted.screen.page, std::max(comparison.rows, 1), cells, options);
        if (writer.Save(both, picture)) page.html += Image(picture, sourceName + " beside " + convertedName);
    }
    page.html += "</section>\n";
}

// Every picture and the page, each with the file it is made from, so that
// none replaces a file being read or another of the run.
bool NamesAreSafe(const std::vector<Group>& groups, const ViewRequest& request, const std::string& folder,
                  Reporter& reporter) {
    // Must list just what AddGroup saves: a thumbnail for a lone file, else one picture for each
    // conversion, and at the end the page itself.
    std::vector<std::string> outputs;
    std::vector<std::string> from;
    for (const Group& group : groups) {
        if (group.files.size() == 1) {
            outputs.push_back(folder + "/" + group.base + ".png");
            from.push_back(request.names[group.files.front()]);
        }
        for (std::size_t k = 1; k < group.files.size(); ++k) {
            outputs.push_back(folder + "/" + group.base + ".vs." + Extension(request.names[group.files[k]]) + ".png");
            from.push_back(request.names[group.files[k]]);
        }
    }
    outputs.push_back(folder + "/index.html");
    from.push_back(request.names.front());
    return OutputNamesAreSafe(outputs, request.names, reporter);
}

}  // namespace

int WriteGallery(const ViewRequest& request, Reporter& reporter) {
    const std::string& folder = request.galleryFolder;
    // The answer is an error number, 0 meaning a folder. Only a missing one is made; MakeFolder's
    // result then takes the error's place, and a 0 lets the run go on.
    if (int error = IsFolder(folder)) {
        if (error == ENOENT) error = MakeFolder(folder);
        if (error != 0) {
            ReportFileError(reporter, folder, error);
            return troubleStatus;
        }
    }
    std::vector<Group> groups = GroupsOf(request.names);
    // Checked before any art is drawn, so a clash of names ends the run with no picture written.
    if (!NamesAreSafe(groups, request, folder, reporter)) return troubleStatus;
    Writer writer{request, reporter, {}, {}, false};
    GalleryPage page;
    for (const Group& group : groups) AddGroup(writer, page, group, folder);
    std::string summary = std::to_string(page.files) + (page.files == 1 ? " file, " : " files, ") +
                          std::to_string(page.pairs) + (page.pairs == 1 ? " pair, " : " pairs, ") +
                          std::to_string(page.differing) + " differing";
    if (page.unread > 0) summary += ", " + std::to_string(page.unread) + " not drawn";
    // The collected page.html was escaped piece by piece as it grew, so only the summary goes
    // through Html here.
    std::string html = std::string(pageStart) + "Gallery: " + Html(summary) + style + "<h1>" + Html(summary) +
                       "</h1>\n" + page.html + "</body>\n</html>\n";
    FileFailure failure;
    std::string index = folder + "/index.html";
    DestinationOpening opening = WriteWholeFile(index, html, writer.read, failure);
    if (opening != DestinationOpening::Ready) {
        ReportUnwritten(reporter, index, opening, failure);
        return troubleStatus;
    }
    // The page is written even when a picture failed, its image left out; trouble outranks the
    // status for a difference.
    if (writer.troubled) return troubleStatus;
    return page.differing > 0 || page.unread > 0 ? 1 : 0;
}
