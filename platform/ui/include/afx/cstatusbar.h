// CStatusBar: the panes at the foot of a frame. A pane with an indicator id
// gets its text and state through ON_UPDATE_COMMAND_UI in the application's
// idle time; ID_SEPARATOR panes are set with SetPaneText.
#pragma once

#include <afx/ccontrolbar.h>

#include <vector>

class QLabel;

#define SBPS_NORMAL 0x0000
#define SBPS_NOBORDERS 0x0100
#define SBPS_POPOUT 0x0200
#define SBPS_DISABLED 0x04000000 // the pane's text is not shown
#define SBPS_STRETCH 0x08000000

class PLATFORMUI_EXPORT CStatusBar : public CControlBar {
    DECLARE_DYNAMIC(CStatusBar)
public:
    CStatusBar();
    ~CStatusBar() override;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT nID = AFX_IDW_STATUS_BAR);
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);
    int GetCount() const;
    UINT GetItemID(int nIndex) const;
    int CommandToIndex(UINT nIDFind) const;
    BOOL SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate = TRUE);
    CString GetPaneText(int nIndex) const;
    UINT GetPaneStyle(int nIndex) const;
    void SetPaneStyle(int nIndex, UINT nStyle);
    // A pane's id, style and width in pixels (a stretching pane's width is
    // its least); an indicator pane starts as wide as its string's text.
    void GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const;
    void SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth);

    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

protected:
    // The widget showing pane nIndex, for bars that draw more in their panes.
    QLabel* GetPaneLabel(int nIndex) const;

private:
    struct Pane;
    std::vector<Pane> m_panes;
};
