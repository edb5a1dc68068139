/*
 * Gives CSuppBOViewBrakko creation at run time, with CConnwrightView as its base.
 */
#include <connwrightapp/cpages.h>

namespace connwright {

IMPLEMENT_DYNCREATE(CSuppBOViewBrakko, CConnwrightView)

} // namespace connwright
