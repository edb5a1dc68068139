/*
 * Makes a CStatusBar subclass creatable by its run-time class.
 */
#include <toolkit/secstatusbar.h>

IMPLEMENT_DYNCREATE(SECStatusBar, CStatusBar)

SECStatusBar::SECStatusBar() = default;
SECStatusBar::~SECStatusBar() = default;
