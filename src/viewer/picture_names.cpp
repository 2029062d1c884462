#include "viewer/picture_names.h"

#include "cli/target_folder.h"
#include "platform/files.h"

std::vector<std::string> PictureNames(const ViewRequest& request, std::string_view extension, Reporter& reporter) {
    std::vector<std::string> names;
    for (const std::string& name : request.names) {
        if (!request.targetFolder.empty())
            names.push_back(TargetName(request.targetFolder, name, extension));
        else if (!request.outputName.empty())
            names.push_back(request.outputName);
        else
            names.push_back(name + "." + std::string(extension));
    }
    if (request.targetFolder.empty()) return names;
    if (int error = IsFolder(request.targetFolder)) {
        ReportFileError(reporter, request.targetFolder, error);
        return {};
    }
    if (!TargetsAreSafe(request.names, names, reporter)) return {};
    return names;
}
