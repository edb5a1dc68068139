// CToolTipCtrl: tips for tool windows (or areas of them), shown by Qt's tool
// tips when the mouse rests on a tool. RelayEvent has nothing to do: the tool
// windows' own help events bring the tips.
#pragma once

#include <afx/cwnd.h>
#include <afx/resname.h>

#define TTS_ALWAYSTIP 0x01
#define TTS_NOPREFIX 0x02
#define TTDT_AUTOMATIC 0
#define TTDT_RESHOW 1
#define TTDT_AUTOPOP 2
#define TTDT_INITIAL 3
#define TTM_RELAYEVENT (WM_USER + 7)

// Tools and the request for a tool's text (CWnd::EnableToolTips).
#define TTF_IDISHWND 0x0001
#define TTF_CENTERTIP 0x0002
#define TTF_SUBCLASS 0x0010
#define TTN_FIRST (0U - 520U)
#define TTN_GETDISPINFO (TTN_FIRST - 0)
#define TTN_NEEDTEXT TTN_GETDISPINFO
#define LPSTR_TEXTCALLBACK (reinterpret_cast<LPSTR>(static_cast<INT_PTR>(-1)))

struct TOOLINFO {
    UINT cbSize;
    UINT uFlags;
    HWND hwnd;    // the window the tool belongs to
    UINT_PTR uId; // the tool's id, its window's handle with TTF_IDISHWND
    RECT rect;
    HINSTANCE hinst;
    LPSTR lpszText; // LPSTR_TEXTCALLBACK: asked with TTN_NEEDTEXT
    LPARAM lParam;
};
using LPTOOLINFO = TOOLINFO*;

// TTN_NEEDTEXT: the handler sets lpszText (a text, or a string id with
// hinst), or fills szText.
struct TOOLTIPTEXT {
    NMHDR hdr; // idFrom: the tool's uId
    LPSTR lpszText;
    char szText[80];
    HINSTANCE hinst;
    UINT uFlags;
    LPARAM lParam;
};
using LPTOOLTIPTEXT = TOOLTIPTEXT*;
using NMTTDISPINFO = TOOLTIPTEXT;

class PLATFORMUI_EXPORT CToolTipCtrl : public CWnd {
    DECLARE_DYNAMIC(CToolTipCtrl)
public:
    CToolTipCtrl();
    ~CToolTipCtrl() override;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0);
    // The tip of pWnd (of the area lpRectTool of it, identified by nIDTool).
    BOOL AddTool(CWnd* pWnd, LPCTSTR lpszText, LPCRECT lpRectTool = nullptr, UINT_PTR nIDTool = 0);
    BOOL AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool = nullptr, UINT_PTR nIDTool = 0);
    void DelTool(CWnd* pWnd, UINT_PTR nIDTool = 0);
    void UpdateTipText(LPCTSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool = 0);
    void GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool = 0) const;
    int GetToolCount() const;
    void Activate(BOOL bActivate);
    void SetDelayTime(UINT nDelay);
    void SetDelayTime(DWORD dwDuration, int iTime);
    void RelayEvent(LPMSG lpMsg);
    void Pop();

private:
    struct Tools;
    Tools* m_tools;
};
