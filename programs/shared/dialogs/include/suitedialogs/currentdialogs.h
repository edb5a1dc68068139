// The application base's splash, about box and help from the current
// generation of the common dialogs (QvCommon2): a program of that generation
// hands it to CSuiteApp's constructor.
#pragma once

#include <suitedialogs2/suitedialogs2_export.h>

namespace suite {

class CSuiteDialogs;

SUITEDIALOGS2_EXPORT CSuiteDialogs& CurrentDialogs();

} // namespace suite
