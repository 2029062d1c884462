/*
 * An explicit choice wins; otherwise the record's flag decides, and no record found gives false.
 */
#include "sauce/ice_colours.h"

bool IceColours(IceChoice choice, const SauceRecord& record) {
    switch (choice) {
        case IceChoice::On: return true;
        case IceChoice::Off: return false;
        case IceChoice::FromRecord: break;
    }
    return record.found && record.fields.iceColours;
}
