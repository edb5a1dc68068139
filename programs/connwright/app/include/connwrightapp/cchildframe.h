// CChildFrame: the window of one connector: a tab window whose tabs are the
// connector's pages, chosen by its broker kind (eight for the server
// broker, five for the message broker and the application server), and the
// question asked when a modified connector's window closes.
#pragma once

#include <connwrightapp/connwrightapp_export.h>

#include <connwrightdoc/cconnwrightpagehost.h>

#include <utils/zt3dtab.h>

#include <afx/cgdiobject.h>
#include <toolkit/secmdiframewnd.h>

#include <vector>

struct CRuntimeClass;

namespace connwright {

class CConnwrightApp;
class CConnwrightDoc;

// The tab window of a connector window: a page shown in its tab is marked
// as shown once (CConnwrightView::m_bInitialised).
class CONNWRIGHTAPP_EXPORT CConnectorTabs : public ZT3DTab {
public:
    void ActivateTab(CWnd* pWnd, int nIndex) override;
    using ZT3DTab::ActivateTab;
};

class CONNWRIGHTAPP_EXPORT CChildFrame : public SECMDIChildWnd, public CConnwrightPageHost {
    DECLARE_DYNCREATE(CChildFrame)
public:
    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 450;
    static constexpr UINT kTabWindowId = 0xE900;

    CChildFrame();
    ~CChildFrame() override;

    // The pages after the first two, by the document's broker type.
    void AddPages(CConnwrightDoc* pDoc);
    void AddServerBrokerPages(CConnwrightDoc* pDoc);
    void AddOtherBrokerPages(CConnwrightDoc* pDoc);
    // Takes away every tab after the second.
    void RemoveBrokerPages();

    // ---- CConnwrightPageHost ----
    int GetPageCount() const override;
    CConnwrightView* GetPage(int nIndex) const override;
    void RebuildServerBrokerPages() override;
    void RebuildOtherBrokerPages() override;
    bool QueryClose() override;

    CConnectorTabs& GetTabs() { return m_tabs; }
    // The label of tab nIndex.
    CString GetTabLabel(int nIndex) const;
    // The window's size read from the resource strings (1080 x 450 when missing).
    static CSize DefaultSize();

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()

private:
    // Makes a page of the class as a view of pDoc (the active document when
    // null) and adds its tab; the page gets its initial update.
    CConnwrightView* AddPage(CRuntimeClass* pClass, UINT nLabel, CConnwrightDoc* pDoc, bool bInitialUpdate);
    void ActivateEveryTab();
    // Closes the window; the status bar's message pane shows the idle text.
    void CloseFrame(CConnwrightApp* pApp);

    CConnectorTabs m_tabs;
    CFont m_tabFont;
    std::vector<CString> m_labels;
    UINT m_nNextPageId = 0xE901;
};

} // namespace connwright
