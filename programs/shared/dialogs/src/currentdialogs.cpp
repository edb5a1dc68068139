/*
 * Gives every caller the same dialogs object, built from qvcommon2's splash and help on first
 * call.
 */
#include <suitedialogs/currentdialogs.h>

#include "cqvdialogs_p.h"

#include <qvcommon2/qvhelp.h>
#include <qvcommon2/qvsplash.h>

namespace suite {

CSuiteDialogs& CurrentDialogs()
{
    static dialogs::CQvDialogs<QvSplash, QvHelp> s_dialogs;
    return s_dialogs;
}

} // namespace suite
