/*
 * Gives callers one shared dialogs object, built on first call from the qvcommon namespace's
 * splash and help.
 */
#include <suitedialogs/earlierdialogs.h>

#include "cqvdialogs_p.h"

#include <qvcommon/qvhelp.h>
#include <qvcommon/qvsplash.h>

namespace suite {

CSuiteDialogs& EarlierDialogs()
{
    static dialogs::CQvDialogs<qvcommon::QvSplash, qvcommon::QvHelp> s_dialogs;
    return s_dialogs;
}

} // namespace suite
