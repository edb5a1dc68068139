// CMainFrame: Relkeeper's main frame around the instance view; Retrieve opens
// the retrieve dialog on the view's relationship, Save All and New Instance
// go to the view; Roll Back asks for the moment the selected role goes back
// to (pending changes saved first when the person wants); Find by Value lists
// the instances whose participants hold the data text asked for; Open
// Relationship another of the server's (pending changes offered to be saved);
// Log On asks for the server, user, password and relationship; New
// Participant adds one to each selected role item; Edit Business Object
// edits the selected participant's object in CDlgLoadBO; Copy and Paste
// a participant go to the view. The tool bar holds the commands used most;
// the view says which of the commands may run now (its selection, what it
// holds, a call running). The caption is the program's title, then the
// document's: the relationship shown.
#pragma once

#include <relkeeperapp/relkeeperapp_export.h>

#include <relkeeperview/crkpprogress.h>

#include <afx/cframewnd.h>
#include <afx/ctoolbar.h>
#include <toolkit/seccustomstatusbar.h>

namespace srvlink {
class CRZRelationDef;
class CRZServer;
} // namespace srvlink

namespace relkeeper {

class CRKPView;

// The server watch's change, posted to the main frame (wParam 1: the server
// answers again, 0: it is silent).
constexpr UINT WM_RKP_SERVER_STATE = WM_USER + 40;

class RELKEEPERAPP_EXPORT CMainFrame : public CFrameWnd, public CRKPProgress {
    DECLARE_DYNCREATE(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;

    CRKPView* GetRelView() const;
    // Shows the relationship in the view; the document, and with it the
    // caption, takes its name. FALSE when the view could not show it.
    BOOL OpenRelationship(srvlink::CRZServer* pServer, srvlink::CRZRelationDef* pDef);
    // The server object went (another server, a failed log-on) with its
    // relationship service: the view lets go of both and empties, the
    // caption names no relationship.
    void ForgetServer();
    // The program's title alone while the document names no relationship.
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;

    // The view's progress in the status bar's message pane.
    void BeginProgress(const CString& strText, int nMax) override;
    void StepProgress(int nBy) override;
    void SetProgressPos(int nPos) override;
    void EndProgress() override;
    SECCustomStatusBar& GetStatusBar() { return m_wndStatusBar; }
    CToolBar& GetToolBar() { return m_wndToolBar; }

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnRetrieve();
    afx_msg void OnRefresh();
    afx_msg void OnDisconnect();
    afx_msg void OnSaveAll();
    afx_msg void OnNewInstance();
    afx_msg void OnRollback();
    afx_msg void OnFindByValue();
    afx_msg void OnFindById();
    afx_msg void OnFindByBO();
    afx_msg void OnDeactivatedParticipants();
    afx_msg void OnParticipantActivity();
    afx_msg void OnOpenRelationship();
    afx_msg void OnLogin();
    afx_msg void OnNewParticipant();
    afx_msg void OnEditParticipantBO();
    afx_msg void OnCopyParticipant();
    afx_msg void OnPasteParticipant();
    afx_msg LRESULT OnServerState(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CToolBar m_wndToolBar;
    SECCustomStatusBar m_wndStatusBar;
    int m_nProgress = 0;
};

} // namespace relkeeper
