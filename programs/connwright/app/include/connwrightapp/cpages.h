// The one page of a connector window that is still a stand-in: the
// supported business objects of the message broker and the application
// server, an empty page that accepts its values (the base's answers). The
// other pages come from the property grid and pages libraries.
#pragma once

#include <connwrightapp/connwrightapp_export.h>

#include <connwrightdoc/cconnwrightview.h>

namespace connwright {

class CONNWRIGHTAPP_EXPORT CSuppBOViewBrakko : public CConnwrightView {
    DECLARE_DYNCREATE(CSuppBOViewBrakko)
};

} // namespace connwright
