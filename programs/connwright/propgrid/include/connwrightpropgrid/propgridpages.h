// The pages of this library as the connector window makes them: the run-time
// classes of the first two tabs (the window creates them as views of its
// document, as it does every page).
#pragma once

#include <connwrightpropgrid/connwrightpropgrid_export.h>

struct CRuntimeClass;

namespace connwright {

// The Standard Properties tab (CStdPropsView).
CONNWRIGHTPROPGRID_EXPORT CRuntimeClass* StandardPropertiesPageClass();
// The Connector-Specific Properties tab (CUserPropsView).
CONNWRIGHTPROPGRID_EXPORT CRuntimeClass* SpecificPropertiesPageClass();

} // namespace connwright
