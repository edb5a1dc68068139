// CWnd: a window of the layer. It owns the QWidget it creates (Create,
// CreateEx) or wraps one it is attached to (SubclassWindow, SubclassDlgItem,
// or the wrapper FromHandle makes for a widget without C++ object). Qt events
// of the widget arrive as window messages through WindowProc and the message
// map; PostMessage queues through the Qt event loop, SendMessage calls.
#pragma once

#include <afx/ccmdtarget.h>
#include <afx/cstring.h>
#include <afx/msgbox.h>
#include <afx/crect.h>
#include <platformui/platformui_export.h>

#include <memory>

class QWidget;
class CDataExchange;
class CBitmap;
class CDC;
class CFont;
class CMenu;
class CScrollBar;
struct CWndPrivate;
struct TOOLINFO;

class PLATFORMUI_EXPORT CWnd : public CCmdTarget {
    DECLARE_DYNCREATE(CWnd)
public:
    CWnd();
    // Destroys the window when it is still there.
    ~CWnd() override;

    HWND m_hWnd = nullptr;
    operator HWND() const { return m_hWnd; }
    // The window's handle; null before creation and after destruction. A
    // pointer that may itself be null goes to AfxGetSafeHwnd(pWnd) instead:
    // calling a member through a null pointer is undefined behaviour.
    HWND GetSafeHwnd() const;
    // The widget of this window; null before creation and after destruction.
    QWidget* GetWidget() const;

    // The permanent C++ object of a window, else a wrapper that lives as long
    // as the window. Null for null or stale handles, and (reported) where a
    // wrapper would be made on a thread other than the user-interface thread.
    static CWnd* FromHandle(HWND hWnd);
    static CWnd* FromHandlePermanent(HWND hWnd);
    // The handle of a widget (registered on first use) and its window object.
    static HWND GetHandleOf(QWidget* widget);
    static CWnd* FromWidget(QWidget* widget);

    // Creation. lpszClassName picks the widget: "BUTTON", "EDIT", "STATIC",
    // "COMBOBOX", "LISTBOX", "SCROLLBAR", the common-control class names, or
    // anything else (or null) for a plain window that paints through OnPaint.
    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                        CWnd* pParentWnd, UINT nID, void* pContext = nullptr);
    BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, void* lpParam = nullptr);
    BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                  int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, void* lpParam = nullptr);
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    // Sends WM_DESTROY to this window and its descendants, deletes the
    // widget, then WM_NCDESTROY detaches the objects and calls PostNcDestroy.
    virtual BOOL DestroyWindow();
    // Attaches this object to an existing window (Qt events then arrive here).
    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    HWND UnsubclassWindow();
    BOOL Attach(HWND hWnd) { return SubclassWindow(hWnd); }
    HWND Detach() { return UnsubclassWindow(); }

    // Messages. SendMessage from another thread runs the handler on the
    // user-interface thread and waits for its result (0 when the window goes
    // first); PostMessage queues from any thread.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL bDeep = TRUE);
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // The message being handled (for handlers that need wParam/lParam).
    static const MSG* GetCurrentMessage();
    // The default processing of the current message (Qt's own handling of its event).
    LRESULT Default();

    // Window state
    void SetWindowText(LPCTSTR lpszString);
    int GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const;
    void GetWindowText(CString& rString) const;
    int GetWindowTextLength() const;
    BOOL ShowWindow(int nCmdShow);
    BOOL IsWindowVisible() const;
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    void GetWindowRect(LPRECT lpRect) const;
    void GetClientRect(LPRECT lpRect) const;
    void ClientToScreen(LPPOINT lpPoint) const;
    void ClientToScreen(LPRECT lpRect) const;
    void ScreenToClient(LPPOINT lpPoint) const;
    void ScreenToClient(LPRECT lpRect) const;
    void CenterWindow(CWnd* pAlternateOwner = nullptr);
    void Invalidate(BOOL bErase = TRUE);
    void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);
    void UpdateWindow();
    void SetRedraw(BOOL bRedraw = TRUE);
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
    CFont* GetFont() const;
    CWnd* SetFocus();
    static CWnd* GetFocus();
    CWnd* SetCapture();
    BOOL IsIconic() const;
    BOOL IsZoomed() const;

    // Relations
    CWnd* GetParent() const;
    CWnd* SetParent(CWnd* pWndNewParent);
    CWnd* GetOwner() const { return GetParent(); }
    CWnd* GetTopLevelParent() const;
    CWnd* GetWindow(UINT nCmd) const;
    CWnd* GetNextWindow(UINT nFlag = GW_HWNDNEXT) const { return GetWindow(nFlag); }
    BOOL IsChild(const CWnd* pWnd) const;
    class CFrameWnd* GetParentFrame() const;
    class CFrameWnd* GetTopLevelFrame() const;

    // Dialog items (any descendant with that id)
    CWnd* GetDlgItem(int nID) const;
    int GetDlgCtrlID() const;
    int SetDlgCtrlID(int nID);
    void SetDlgItemText(int nID, LPCTSTR lpszString);
    int GetDlgItemText(int nID, CString& rString) const;
    int GetDlgItemText(int nID, LPTSTR lpStr, int nMaxCount) const;
    UINT GetDlgItemInt(int nID, BOOL* lpTrans = nullptr, BOOL bSigned = TRUE) const;
    void SetDlgItemInt(int nID, UINT nValue, BOOL bSigned = TRUE);
    void CheckDlgButton(int nIDButton, UINT nCheck);
    UINT IsDlgButtonChecked(int nIDButton) const;
    void CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton);
    int GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton);
    LRESULT SendDlgItemMessage(int nID, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    // Dialog data exchange
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    virtual void DoDataExchange(CDataExchange* pDX);
    // Updates each child control through ON_UPDATE_COMMAND_UI: this window's
    // handlers first, then pTarget's route; with bDisableIfNoHndler a push
    // button whose command nobody handles is disabled.
    void UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);

    // Timers: WM_TIMER with nIDEvent every nElapse ms (or lpfnTimer called).
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer = nullptr);
    BOOL KillTimer(UINT_PTR nIDEvent);

    // The caret (one in the application): creating one destroys the one
    // before; it starts hidden, ShowCaret/HideCaret nest (as many shows as
    // hides), it blinks while shown and goes with its window.
    void CreateCaret(CBitmap* pBitmap);
    void CreateSolidCaret(int nWidth, int nHeight);
    void CreateGrayCaret(int nWidth, int nHeight);
    void ShowCaret();
    void HideCaret();
    static void SetCaretPos(POINT point);
    static CPoint GetCaretPos();

    // Tool tips for the window: when the mouse rests on it, OnToolHitTest
    // names the tool under the mouse and, unless it gave the text, the
    // window is asked for it with TTN_NEEDTEXT (WM_NOTIFY, control id 0,
    // TOOLTIPTEXT; ON_NOTIFY_EX(TTN_NEEDTEXT, 0, ...) takes it).
    BOOL EnableToolTips(BOOL bEnable = TRUE);
    // The default names the visible child window under point: its control
    // id, with uId its handle, TTF_IDISHWND and LPSTR_TEXTCALLBACK; -1 when
    // there is none. A text an override gives must come from malloc: the
    // layer frees it.
    virtual INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const;

    // Menus (frames and dialogs with a MENU)
    CMenu* GetMenu() const;
    BOOL SetMenu(CMenu* pMenu);
    void DrawMenuBar() {}

    // A DC of the window (see CClientDC): each call gives a DC of its own,
    // which its ReleaseDC deletes; those not released go with the window object.
    CDC* GetDC();
    CDC* GetWindowDC();
    int ReleaseDC(CDC* pDC);

    int MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption = nullptr, UINT nType = MB_OK);

    // Modal loop (dialogs, property sheets): scriptable through CModalScript.
    // A class with a loop of its own overrides RunModalLoop and ContinueModal together.
    virtual int RunModalLoop(DWORD dwFlags = 0);
    virtual void EndModalLoop(int nResult);
    virtual BOOL ContinueModal();

    // Message processing
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // A notification from a child offered to the child's own object first
    // (reflected entries); TRUE when the child handled it.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual void PostNcDestroy();
    virtual void OnFinalRelease() {}
    // Called after the widget is created and attached, before WM_CREATE.
    virtual void PreSubclassWindow();

    // Handlers of the standard messages; their defaults do Qt's default processing.
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnClose();
    afx_msg void OnPaint();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnMove(int x, int y);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint pos);
    afx_msg void OnEnable(BOOL bEnable);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    afx_msg void OnDrawItem(int nIDCtl, DRAWITEMSTRUCT* lpDrawItemStruct);

    // For the layer's own classes: attach an existing widget as this
    // window's (taking ownership when bOwn), registering its handle.
    BOOL AttachWidget(QWidget* widget, BOOL bOwn);
    CWndPrivate* GetPrivate() const { return m_pPrivate.get(); }

protected:
    DECLARE_MESSAGE_MAP()

private:
    friend struct CWndPrivate;
    std::unique_ptr<CWndPrivate> m_pPrivate;
};

// The handle of pWnd's window; null for a null pointer or a window not (or no longer) there.
PLATFORMUI_EXPORT HWND AfxGetSafeHwnd(const CWnd* pWnd);

// The Windows functions on handles.
// From another thread the handler runs on the user-interface thread while the caller waits.
PLATFORMUI_EXPORT LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
// Queues the message for hWnd; safe from any thread. FALSE for a stale handle.
PLATFORMUI_EXPORT BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
// PostMessage for an lParam that points to an object handed over with the
// message: the window's object owns it once the message reaches it; when it
// never does (a stale handle: FALSE, the window destroyed while the message
// waits, the application ending) deleter(lParam) frees it. Any thread.
PLATFORMUI_EXPORT BOOL PostOwnedMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, void (*deleter)(LPARAM));
// True while hWnd names a window that exists; safe from any thread.
PLATFORMUI_EXPORT BOOL IsWindow(HWND hWnd);
PLATFORMUI_EXPORT BOOL IsWindowVisible(HWND hWnd);
PLATFORMUI_EXPORT BOOL EnableWindow(HWND hWnd, BOOL bEnable);
PLATFORMUI_EXPORT HWND GetDlgItem(HWND hDlg, int nID);
PLATFORMUI_EXPORT int GetDlgCtrlID(HWND hWnd);
PLATFORMUI_EXPORT HWND GetParent(HWND hWnd);
PLATFORMUI_EXPORT HWND GetFocus();
PLATFORMUI_EXPORT HWND SetFocus(HWND hWnd);
PLATFORMUI_EXPORT BOOL DestroyWindow(HWND hWnd);
PLATFORMUI_EXPORT BOOL ReleaseCapture();
// The caret of whichever window owns it; FALSE when there is none.
PLATFORMUI_EXPORT BOOL DestroyCaret();
PLATFORMUI_EXPORT BOOL GetCaretPos(LPPOINT lpPoint);
PLATFORMUI_EXPORT BOOL SetCaretPos(int x, int y);
// Queues the quit message: when it arrives it ends the application's message
// loop with nExitCode, unless AfxPumpMessage takes it.
PLATFORMUI_EXPORT void PostQuitMessage(int nExitCode);
// Waits for the calling thread's next messages and handles them, for a loop of
// its own that looks at its state after each call. FALSE when the quit message
// arrived meanwhile: it is taken without acting on it (pMsg, when given, gets
// WM_QUIT with the exit code as wParam), so the loop can end and post it again
// for the loop outside. A quit message that arrives in a loop nested inside a
// handler still ends that loop, as everywhere else.
PLATFORMUI_EXPORT BOOL AfxPumpMessage(MSG* pMsg = nullptr);
// Handles queued events (of this thread's loop) until none is left; for
// workers' results and tests.
PLATFORMUI_EXPORT void AfxPumpMessages();
