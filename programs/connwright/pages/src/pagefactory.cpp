/*
 * Maps a page value to its view in two steps: GetConnectorPageClass picks the runtime class, and
 * CreateConnectorPage has that class create the object and hands it back as the common view base,
 * with null where either step yields nothing.
 */
#include <connwrightpages/pagefactory.h>

#include <connwrightpages/cassocmapsview.h>
#include <connwrightpages/cdatahandlerview.h>
#include <connwrightpages/clogtraceview.h>
#include <connwrightpages/cmessagingview.h>
#include <connwrightpages/crespropview.h>
#include <connwrightpages/csuppboview.h>
#include <connwrightpages/csuppboviewbrakko.h>

namespace connwright {

CRuntimeClass* GetConnectorPageClass(EConnectorPage page)
{
    switch (page) {
    case EConnectorPage::Resources: return RUNTIME_CLASS(CResPropView);
    case EConnectorPage::Messaging: return RUNTIME_CLASS(CMessagingView);
    case EConnectorPage::DataHandler: return RUNTIME_CLASS(CDataHandlerView);
    case EConnectorPage::LogTrace: return RUNTIME_CLASS(CLogTraceView);
    case EConnectorPage::AssocMaps: return RUNTIME_CLASS(CAssocMapsView);
    case EConnectorPage::SupportedBOs: return RUNTIME_CLASS(CSuppBOView);
    case EConnectorPage::SupportedBOsBrakko: return RUNTIME_CLASS(CSuppBOViewBrakko);
    }
    // Reached only by a value outside the cases above, such as one cast from an integer.
    return nullptr;
}

CConnwrightView* CreateConnectorPage(EConnectorPage page)
{
    CRuntimeClass* pClass = GetConnectorPageClass(page);
    // CreateObject returns a general base pointer; the checked cast gives null when nothing was
    // created.
    return pClass != nullptr ? dynamic_cast<CConnwrightView*>(pClass->CreateObject()) : nullptr;
}

} // namespace connwright
