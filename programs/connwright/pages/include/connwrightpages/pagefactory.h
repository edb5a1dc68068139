// The connector pages of this library by kind, for the connector window:
// their runtime classes (the window creates its pages from them) and a
// new, not yet created page of a kind.
#pragma once

#include <connwrightpages/connwrightpages_export.h>

struct CRuntimeClass;

namespace connwright {

class CConnwrightView;

// SupportedBOsBrakko: the supported business objects of the message broker
// and the application server (broker kinds 1 and 2).
enum class EConnectorPage { Resources, Messaging, DataHandler, LogTrace, AssocMaps, SupportedBOs, SupportedBOsBrakko };

CONNWRIGHTPAGES_EXPORT CRuntimeClass* GetConnectorPageClass(EConnectorPage page);
// The page object (its window is made by Create with the document's
// creation context); null for an unknown kind.
CONNWRIGHTPAGES_EXPORT CConnwrightView* CreateConnectorPage(EConnectorPage page);

} // namespace connwright
