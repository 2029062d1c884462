/*
 * Builds one output name for each file in the order of the request, so that callers can pair the
 * two lists by index.
 */
#include "viewer/picture_names.h"

#include "cli/target_folder.h"
#include "platform/files.h"
#include "viewer/output_names.h"

std::vector<std::string> PictureNames(const ViewRequest& request, std::string_view extension, Reporter& reporter) {
    if (!request.targetFolder.empty())
        if (int error = IsFolder(request.targetFolder)) {
            ReportFileError(reporter, request.targetFolder, error);
            return {};
        }
    std::vector<std::string> names;
    for (const std::string& name : request.names) {
        // The folder goes first; the single -o name is shared by every file, so it suits a request
        // of one file only.
        if (!request.targetFolder.empty())
            names.push_back(TargetName(request.targetFolder, name, extension));
        else if (!request.outputName.empty())
            names.push_back(request.outputName);
        else
            names.push_back(name + "." + std::string(extension));
    }
    if (!OutputNamesAreSafe(names, request.names, reporter)) return {};
    return names;
}
