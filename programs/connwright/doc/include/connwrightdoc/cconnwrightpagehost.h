// CConnwrightPageHost: the connector window as its document sees it: the
// pages of its tabs in tab order, rebuilding the broker pages, and the
// close question. The child frame implements it.
#pragma once

#include <connwrightdoc/connwrightdoc_export.h>

namespace connwright {

class CConnwrightView;

class CONNWRIGHTDOC_EXPORT CConnwrightPageHost {
public:
    virtual ~CConnwrightPageHost();
    virtual int GetPageCount() const = 0;
    virtual CConnwrightView* GetPage(int nIndex) const = 0;
    virtual void RebuildServerBrokerPages() = 0;
    virtual void RebuildOtherBrokerPages() = 0;
    // Asks about a modified connector and closes the window; true when closed.
    virtual bool QueryClose() = 0;
};

} // namespace connwright
