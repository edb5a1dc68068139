// The pages of a connector window, by the classes its tabs name. So far each
// is an empty page that accepts its values (the base's answers); the pages
// that edit the connector take their places class by class.
#pragma once

#include <connwrightapp/connwrightapp_export.h>

#include <connwrightdoc/cconnwrightview.h>

namespace connwright {

#define CONNWRIGHT_PAGE(Name)                                                                                          \
    class CONNWRIGHTAPP_EXPORT Name : public CConnwrightView {                                                         \
        DECLARE_DYNCREATE(Name)                                                                                        \
    }

CONNWRIGHT_PAGE(CStdPropsView);
CONNWRIGHT_PAGE(CUserPropsView);
CONNWRIGHT_PAGE(CSuppBOView);
CONNWRIGHT_PAGE(CSuppBOViewBrakko);
CONNWRIGHT_PAGE(CAssocMapsView);
CONNWRIGHT_PAGE(CResPropView);
CONNWRIGHT_PAGE(CLogTraceView);
CONNWRIGHT_PAGE(CMessagingView);
CONNWRIGHT_PAGE(CDataHandlerView);

#undef CONNWRIGHT_PAGE

} // namespace connwright
