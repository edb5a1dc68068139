// The connector pages of this library by kind, for the connector window:
// their runtime classes (the window creates its pages from them) and a
// new, not yet created page of a kind.
#pragma once

#include <connwrightpages/connwrightpages_export.h>

struct CRuntimeClass;

namespace connwright {

class CConnwrightView;

enum class EConnectorPage { Resources, Messaging, DataHandler, LogTrace, AssocMaps, SupportedBOs };

CONNWRIGHTPAGES_EXPORT CRuntimeClass* GetConnectorPageClass(EConnectorPage page);
// The page object (its window is made by Create with the document's
// creation context); null for an unknown kind.
CONNWRIGHTPAGES_EXPORT CConnwrightView* CreateConnectorPage(EConnectorPage page);

} // namespace connwright
