// The application base's splash, about box and help from the earlier
// generation of the common dialogs (QvCommon): a program of that generation
// hands it to CSuiteApp's constructor.
#pragma once

#include <suitedialogs/suitedialogs_export.h>

namespace suite {

class CSuiteDialogs;

SUITEDIALOGS_EXPORT CSuiteDialogs& EarlierDialogs();

} // namespace suite
