// CMainFrame: Connwright's main window: a multiple-document frame with the
// standard toolbar, a status bar, the results bar docked at the bottom, and
// the receiver of what reaches the program from outside: the data
// managers' change notices, a second start's request and the lost console
// connection. It closes the connector windows one by one on exit.
#pragma once

#include <connwrightapp/connwrightapp_export.h>

#include <resultsview/cresultsframebars.h>
#include <resultsview/cresultsview.h>

#include <afx/cstatusbar.h>
#include <afx/cstring.h>
#include <toolkit/secmdiframewnd.h>

#include <suiteapp/csuitemainframe.h>

namespace connwright {

class CAppTemplateWizard;

class CONNWRIGHTAPP_EXPORT CMainFrame : public suite::CSuiteMainFrame<SECMDIFrameWnd> {
    DECLARE_DYNCREATE(CMainFrame)
public:
    static constexpr UINT kToolbarId = 0xE800;
    static constexpr UINT kStatusBarId = 0xE801;
    static constexpr UINT kResultsBarId = 0xE700;

    CMainFrame();
    ~CMainFrame() override;

    // The message pane's text; empty shows the idle text.
    void SetStatusText(const CString& strText) { m_bars.SetStatusText(strText); }
    CString GetStatusText() { return m_bars.GetStatusText(); }
    CResultsView& GetResultsView() { return m_bars.GetResults(); }
    CStatusBar& GetStatusBar() { return m_bars.GetStatusBar(); }
    // Closes the connector windows one after the other, each asking about
    // its changes; false at the first that stays open.
    bool CloseAll();
    // The open property template wizard; null when none is open.
    CAppTemplateWizard* GetTemplateWizard() const { return m_pWizard; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnClose();
    afx_msg void OnCloseAll() { CloseAll(); }
    afx_msg void OnUpdateCloseAll(CCmdUI* pCmdUI);
    afx_msg void OnPropertyTemplateWizard();
    afx_msg LRESULT OnWizardClosed(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnOpenRequest(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    // The data managers' notices, as the suite's frame routes them.
    LRESULT OnDataObjectNotice(suite::DataNotice eNotice, int nKind, srvlink2::CRZObj* pObject) override;
    LRESULT OnDataConnectionLost() override;
    LRESULT OnObjectCreated(WPARAM wParam, LPARAM lParam);
    LRESULT OnObjectDeleted(WPARAM wParam, LPARAM lParam);

private:
    // Destroys and deletes the open template wizard, if any.
    void DestroyTemplateWizard();

    // The status bar and the results bar.
    CResultsFrameBars m_bars;
    CAppTemplateWizard* m_pWizard = nullptr;
};

} // namespace connwright
