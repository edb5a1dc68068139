#include <connwrightapp/cpages.h>

namespace connwright {

IMPLEMENT_DYNCREATE(CStdPropsView, CConnwrightView)
IMPLEMENT_DYNCREATE(CUserPropsView, CConnwrightView)
IMPLEMENT_DYNCREATE(CSuppBOView, CConnwrightView)
IMPLEMENT_DYNCREATE(CSuppBOViewBrakko, CConnwrightView)
IMPLEMENT_DYNCREATE(CAssocMapsView, CConnwrightView)
IMPLEMENT_DYNCREATE(CResPropView, CConnwrightView)
IMPLEMENT_DYNCREATE(CLogTraceView, CConnwrightView)
IMPLEMENT_DYNCREATE(CMessagingView, CConnwrightView)
IMPLEMENT_DYNCREATE(CDataHandlerView, CConnwrightView)

} // namespace connwright
