#include <connwrightpropgrid/propgridpages.h>

#include <connwrightpropgrid/cstdpropsview.h>

namespace connwright {

CRuntimeClass* StandardPropertiesPageClass()
{
    return RUNTIME_CLASS(CStdPropsView);
}

CRuntimeClass* SpecificPropertiesPageClass()
{
    return nullptr; // until the connector-specific page is there
}

} // namespace connwright
