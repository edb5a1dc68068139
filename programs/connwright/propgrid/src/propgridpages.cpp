#include <connwrightpropgrid/propgridpages.h>

#include <connwrightpropgrid/cstdpropsview.h>
#include <connwrightpropgrid/cuserpropsview.h>

namespace connwright {

CRuntimeClass* StandardPropertiesPageClass()
{
    return RUNTIME_CLASS(CStdPropsView);
}

CRuntimeClass* SpecificPropertiesPageClass()
{
    return RUNTIME_CLASS(CUserPropsView);
}

} // namespace connwright
