// CChildFrame: the window of one definition's editor: two tabs, the verbs
// and (in front) the attributes, each a view of the definition's
// document. Its close asks about
// unsaved changes (Yes, No, Cancel; with Yes to all and No to all when the
// main frame closes several), saves or throws the changes away through the
// application's editor services, and closes. The saves and exports its
// tab views leave are run by a windowless editor view of its document
// (CBowrightView); the print preview of the view in front is its own.
#pragma once

#include <bowrightapp/bowrightapp_export.h>

#include <utils/zt3dtab.h>

#include <memory>

#include <afx/cgdiobject.h>
#include <toolkit/secmdiframewnd.h>

namespace srvlink2 {
class CRZBusObjDef;
}

namespace bowright {

class CBowrightView;

class BOWRIGHTAPP_EXPORT CChildFrame : public SECMDIChildWnd {
    DECLARE_DYNCREATE(CChildFrame)
public:
    // Answers of the prompt (the suite's choice box).
    static constexpr int kCancel = 2;
    static constexpr int kYes = 6;
    static constexpr int kNo = 7;
    static constexpr int kYesToAll = 12;
    static constexpr int kNoToAll = 13;

    CChildFrame();
    ~CChildFrame() override;

    // The answer that applies (kCancel: nothing closed). bMultiple offers
    // Yes to all and No to all; nAnswer is a previous prompt's answer in the
    // same run (kYes when none: a prompt is shown unless it was Yes to all
    // or No to all); bClose closes the frame when allowed.
    int CloseWithPrompt(bool bMultiple, int nAnswer, bool bClose);
    // Throws away the definition's unsaved changes (and, bRecursive, those
    // of its contained definitions, each once): a stored one reads its
    // attributes again, a new one is deleted, a modified one read from a
    // file reads its file again.
    static void DiscardChanges(srvlink2::CRZBusObjDef* pDef, bool bRecursive);
    // The tab in front: 0 the verbs, 1 the attributes.
    int GetActiveTabIndex();
    ZT3DTab& GetTabs() { return m_tabs; }
    // The view in front shows its print preview.
    bool IsInPrintPreview() const { return m_bInPreview; }
    // The editor view that runs the saves and exports of this window.
    CBowrightView* GetEditorCommands() const { return m_pCommands.get(); }

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    afx_msg void OnClose();
    afx_msg void OnSwitchTab();
    // The window's saves (the views leave them to the frame): into the
    // project, and the current save (the project, or the local project's file).
    afx_msg void OnSaveToProject();
    afx_msg void OnSaveCurrent();
    afx_msg void OnCloseCommand() { CloseWithPrompt(false, kYes, true); }
    afx_msg void OnPrintPreview();
    afx_msg LRESULT OnTabSelected(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // A view of the class as the next tab.
    CView* AddTab(CRuntimeClass* pClass, UINT nLabel, CCreateContext* pContext);

    ZT3DTab m_tabs;
    CFont m_tabFont;
    UINT m_nNextViewId = 0xE901;
    std::unique_ptr<CBowrightView> m_pCommands;
    bool m_bInPreview = false;
};

} // namespace bowright
