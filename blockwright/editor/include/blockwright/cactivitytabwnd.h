// CActivityTabWnd: the client area of a fragment frame, a tab window with the
// Graphical tab (the object tree above the canvas) and the Java tab. Before
// another tab becomes active it asks its notify window (the frame) with
// WM_AE_TABCHANGING, which may refuse; it lays the pages out inside its border.
#pragma once

#include <blockwrighteditor/blockwrighteditor_export.h>

#include <toolkit/sec3dtabwnd.h>

namespace blockwright {

class BLOCKWRIGHTEDITOR_EXPORT CActivityTabWnd : public SEC3DTabWnd {
    DECLARE_DYNCREATE(CActivityTabWnd)
public:
    using SEC3DTabWnd::ActivateTab;

    CActivityTabWnd();
    // pNotifyWnd is asked before each change of tab.
    explicit CActivityTabWnd(CWnd* pNotifyWnd);
    ~CActivityTabWnd() override;

    // Asks the notify window (wParam the current tab, -1 at first; lParam the
    // new one); a nonzero answer keeps the current tab. Without a notify
    // window nothing happens.
    void ActivateTab(CWnd* pWnd, int nIndex) override;
    int GetCurrentTab() const { return m_nCurrentTab; }

protected:
    void GetInsideRect(CRect& rect) override;

private:
    int m_nCurrentTab = -1;
    CWnd* m_pNotifyWnd = nullptr;
};

} // namespace blockwright
