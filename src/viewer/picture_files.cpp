/*
 * Renders drawn files to PNG, either one picture for each or two pages in one with the differing
 * cells framed. WritePictures settles all the output names first, then draws, renders and saves
 * file by file, so that a file that fails loses only its own picture. WriteComparePicture gives up
 * at the first failure, as it needs both pages. Both save through Saved, handing it the identities
 * of the files already read, and take their look from PictureOptionsFor.
 */
#include "viewer/picture_files.h"

#include <malloc.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pictures/compare_picture.h"
#include "pictures/thumbnail.h"
#include "platform/destination.h"
#include "platform/files.h"
#include "screen/screen_compare.h"
#include "viewer/picture_look.h"
#include "viewer/picture_names.h"
#include "viewer/viewed_art.h"

namespace {

constexpr int keptHeap = 64 * 1024 * 1024;

// The picture written whole, never over a file the run has read.
bool Saved(const Picture& picture, const std::string& name, const std::vector<FileStatus>& read, Reporter& reporter) {
    if (!picture.error.empty()) {
        ReportProblem(reporter, name, picture.error);
        return false;
    }
    FileFailure failure;
    DestinationOpening opening = WriteWholeFile(name, picture.png, read, failure);
    if (opening == DestinationOpening::Ready) return true;
    ReportUnwritten(reporter, name, opening, failure);
    return false;
}

}  // namespace

bool PicturesBuilt() { return true; }

PictureOptions PictureOptionsFor(const ViewRequest& request, const ViewedArt& art) {
    PictureOptions options;
    options.iceColours = IceColours(request.ice, art.record);
    options.scale = request.scale;
    // The letter spacing, aspect ratio and font of a character file's record
    // (TFlags bits 1-2 and 3-4, TInfoS), read as `ansilove -S` reads them.
    bool character = art.hasRecord && art.fields.dataType == sauceCharacterData;
    int spacing = (art.fields.tFlags >> 1) & 3;
    int aspect = (art.fields.tFlags >> 3) & 3;
    // The width asked for wins, then the record's spacing, then 8. TFlags 12 (binary 01100) gives
    // spacing 2 and aspect 1: letters 9 pixels wide, and stretched.
    options.fontWidth = request.fontWidth != 0 ? request.fontWidth : character && spacing == 2 ? 9 : 8;
    options.stretched = character && aspect == 1;
    if (character) options.font = FontNamed(art.fields.fontName);
    return options;
}

int WritePictures(const ViewRequest& request, Reporter& reporter) {
    std::vector<std::string> pictures = PictureNames(request, "png", reporter);
    if (pictures.empty()) return userErrorStatus;
    // Each picture's buffers (the PNG writer's above all) would otherwise go
    // back to the system when freed and be faulted in again for the next one.
    mallopt(M_TRIM_THRESHOLD, keptHeap);
    mallopt(M_MMAP_THRESHOLD, keptHeap);
    bool allWritten = true;
    std::vector<FileStatus> read;
    ThumbnailCache thumbnails;
    for (std::size_t i = 0; i < request.names.size(); ++i) {
        ViewedArt art;
        if (!DrawViewedArt(request.names[i], request, reporter, art)) {
            allWritten = false;
            continue;
        }
        // Noted before the save, so that a picture can't replace its own source either. Files
        // still to come are not in this list; PictureNames has checked the names against those.
        read.push_back(art.identity);
        PictureOptions options = PictureOptionsFor(request, art);
        // Art that draws no cell is the page as it stands: one blank row.
        int rows = std::max(RowsToShow(art.screen), 1);
        Picture picture = request.thumbnailWidth == 0
                              ? PagePicture(art.screen.page, rows, options)
                              : PageThumbnail(art.screen.page, rows, options, request.thumbnailWidth, thumbnails);
        // Saved stands on the left of && so that it still runs after an earlier file has failed.
        allWritten = Saved(picture, pictures[i], read, reporter) && allWritten;
    }
    return allWritten ? 0 : userErrorStatus;
}

int WriteComparePicture(const ViewRequest& request, Reporter& reporter, StandardOutput& out) {
    for (const std::string& source : request.names)
        if (LeadToOneFile(request.outputName, source)) {
            ReportRefusal(reporter, Refusal::FileBeingRead, request.outputName);
            return troubleStatus;
        }
    ViewedArt source;
    ViewedArt converted;
    if (!DrawViewedArt(request.names[0], request, reporter, source) ||
        !DrawViewedArt(request.names[1], request, reporter, converted))
        return troubleStatus;
    ScreenComparison comparison = CompareScreens(source.screen, converted.screen, 0);
    std::vector<CellPosition> differing;
    // The flags lie row after row: on 80 columns, row 2, column 5 is flag 165.
    for (int row = 0; row < comparison.rows; ++row)
        for (int column = 0; column < comparison.columns; ++column)
            if (comparison.differs[static_cast<std::size_t>(row * comparison.columns + column)])
                differing.push_back({row, column});
    // Both pages are drawn with the look of the source, so that a different font or spacing in the
    // other record doesn't show as a difference.
    Picture picture = ComparePicture(source.screen.page, converted.screen.page, std::max(comparison.rows, 1), differing,
                                     PictureOptionsFor(request, source));
    if (!Saved(picture, request.outputName, {source.identity, converted.identity}, reporter)) return troubleStatus;
    WriteOut(out, differing.empty() ? "same\n" : std::to_string(differing.size()) + " cells differ\n");
    // Pages that differ share userErrorStatus with a failed picture in WritePictures, while
    // trouble here has a status of its own.
    return differing.empty() ? 0 : userErrorStatus;
}
