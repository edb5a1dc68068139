// The diagram editor's MDI child frames. CSECMDIChildWnd, a toolkit
// worksheet, holds a diagram, the template definition or the XML text; the
// first frame the program activates opens maximised when the setting
// "Child Frame Maximized" is on. CUserMsgMDIChildWnd holds the template's
// messages: the messages grid (the context's view) above the common
// comment, the grid at three quarters of the frame's height.
#pragma once

#include <flowwrightdiagram/flowwrightdiagram_export.h>

#include <afx/csplitterwnd.h>
#include <toolkit/secmdiframewnd.h>

namespace flowwright {

class FLOWWRIGHTDIAGRAM_EXPORT CSECMDIChildWnd : public SECWorksheet {
    DECLARE_DYNCREATE(CSECMDIChildWnd)
public:
    CSECMDIChildWnd();
    ~CSECMDIChildWnd() override;

    // The frame made, its normal place kept inside the workspace.
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd = nullptr,
                   CCreateContext* pContext = nullptr) override;
    // The program's first activation of any such frame reads the setting
    // and shows the frame maximised when it is on; every later one shows
    // the frame as asked. A frame shown neither maximised nor as an icon is
    // kept inside the main window's workspace (KeepInsideWorkspace).
    void ActivateFrame(int nCmdShow = -1) override;
    // Moves the frame, and makes it smaller where it must, so that the
    // whole of it lies inside the workspace it is shown in.
    void KeepInsideWorkspace();

    // Makes the next activation the first one again (a test's fresh start).
    static void ResetFirstActivation();
};

class FLOWWRIGHTDIAGRAM_EXPORT CUserMsgMDIChildWnd : public CSECMDIChildWnd {
    DECLARE_DYNCREATE(CUserMsgMDIChildWnd)
public:
    CUserMsgMDIChildWnd();
    ~CUserMsgMDIChildWnd() override;

    // A static splitter of two rows: the context's view above (800 high at
    // first), a CUserMsgCommentView below (30); the upper view is active.
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    // Once the splitter is built, its upper row gets 75 % of the client
    // height (its minimum 5) and the splitter lays itself out again.
    void RecalcLayout(BOOL bNotify = TRUE) override;
    // The first activation, once the frame has its size, fits the grid's
    // columns to its width (the grid's initial update saw the frame before
    // it was shown).
    void ActivateFrame(int nCmdShow = -1) override;

    CSplitterWnd& GetSplitter() { return m_wndSplitter; }

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    CSplitterWnd m_wndSplitter;
    bool m_bSplitterBuilt = false;
    bool m_bColumnsFitted = false;
};

} // namespace flowwright
