// CSystemView: the system bar, a docking bar titled "Business Objects" that
// holds the browser of projects and definitions. The browser fills the
// bar's inside in every docking state (the kit lays a bar's one child window
// out over its inside); a right click on the browser shows the browser's
// menu, elsewhere the bar's own.
#pragma once

#include <bowrightapp/bowrightapp_export.h>

#include <utils/ztcontrolbar.h>

#include <memory>

namespace bowright {

class CBoBrowser;

class BOWRIGHTAPP_EXPORT CSystemView : public ZTControlBar {
public:
    CSystemView();
    ~CSystemView() override;

    // Null until the bar's window is made.
    CBoBrowser* GetBrowser() const { return m_pBrowser.get(); }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<CBoBrowser> m_pBrowser;
};

} // namespace bowright
