#include "viewer/picture_files.h"

#include <algorithm>

#include "pictures/compare_picture.h"
#include "pictures/picture_file.h"
#include "platform/files.h"
#include "screen/cell_looks.h"
#include "viewer/drawn_file.h"

namespace {

PictureOptions PictureOptionsOf(const ViewOptions& options) {
    return PictureOptions{options.iceColours, options.fontWidth, options.scale};
}

bool SaveOrReport(const Picture& picture, const std::string& name, Reporter& reporter) {
    std::string error = picture.error.empty() ? SavePicture(picture.png, name) : picture.error;
    if (error.empty()) return true;
    ReportProblem(reporter, name, error);
    return false;
}

// Cells that look different: a blank by its background and blink bit alone.
std::vector<CellPosition> DifferingCells(const Page& source, const Page& converted, int rows) {
    std::vector<CellPosition> differing;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < screenColumns; ++column)
            if (Seen(PageCell(source, row, column)) != Seen(PageCell(converted, row, column)))
                differing.push_back({row, column});
    return differing;
}

}  // namespace

bool PicturesBuilt() { return true; }

int WritePictures(const ViewOptions& options, Reporter& reporter) {
    bool allWritten = true;
    for (const std::string& name : options.names) {
        DrawnFile drawn;
        if (!DrawFile(name, drawn, reporter)) {
            allWritten = false;
            continue;
        }
        CloseArtSource(drawn.source);
        const Page& page = drawn.screen.page;
        Picture picture = PagePicture(page, PictureRows(page), PictureOptionsOf(options));
        std::string pictureName = options.outputName.empty() ? name + ".png" : options.outputName;
        allWritten = SaveOrReport(picture, pictureName, reporter) && allWritten;
    }
    return allWritten ? 0 : 1;
}

int WriteComparePicture(const ViewOptions& options, Reporter& reporter) {
    DrawnFile source;
    DrawnFile converted;
    if (!DrawFile(options.names[0], source, reporter)) return 1;
    CloseArtSource(source.source);
    if (!DrawFile(options.names[1], converted, reporter)) return 1;
    CloseArtSource(converted.source);
    const Page& left = source.screen.page;
    const Page& right = converted.screen.page;
    int rows = std::max(PictureRows(left), PictureRows(right));
    std::vector<CellPosition> differing = DifferingCells(left, right, rows);
    if (!SaveOrReport(ComparePicture(left, right, rows, differing, PictureOptionsOf(options)), options.outputName,
                      reporter))
        return 1;
    std::string verdict = differing.empty() ? "same\n" : std::to_string(differing.size()) + " cells differ\n";
    if (WriteAllBytes(1, verdict.data(), verdict.size()) != 0) return 1;
    return differing.empty() ? 0 : 1;
}
