#include "viewer/output_names.h"

#include <algorithm>

#include "platform/files.h"

bool OutputNamesAreSafe(const std::vector<std::string>& outputs, const std::vector<std::string>& drawnFrom,
                        Reporter& reporter) {
    bool safe = true;
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        bool clash = std::any_of(drawnFrom.begin(), drawnFrom.end(),
                                 [&](const std::string& source) { return LeadToOneFile(outputs[i], source); });
        if (clash) ReportRefusal(reporter, Refusal::FileBeingRead, outputs[i]);
        for (std::size_t k = 0; k < i && !clash; ++k) {
            clash = LeadToOneFile(outputs[i], outputs[k]);
            if (clash) ReportProblem(reporter, outputs[i], MadeFromBoth(drawnFrom[k], drawnFrom[i]));
        }
        safe = safe && !clash;
    }
    return safe;
}
