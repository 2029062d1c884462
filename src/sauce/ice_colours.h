#pragma once

#include "sauce/sauce_record.h"

// Whether attribute bit 7 is a bright background (iCE colours) instead of
// blink: as the SAUCE record says, or forced either way.
enum class IceChoice { FromRecord, On, Off };

bool IceColours(IceChoice choice, const SauceRecord& record);
