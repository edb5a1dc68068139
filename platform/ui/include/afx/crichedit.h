// CRichEditCtrl: the rich edit control (window class "RichEdit20A") on a
// QTextEdit: text and selection in character positions (a paragraph break
// counts one), character formats, find, and streaming in and out as plain
// text or RTF. CRichEditView is a view that is such a control.
#pragma once

#include <afx/cview.h>
#include <afx/cwnd.h>
#include <afx/wingdi.h>

#include <memory>

struct CHARRANGE {
    LONG cpMin;
    LONG cpMax; // -1: to the end
};

// Character formats: dwMask says which members count, dwEffects holds the CFE_ bits.
struct CHARFORMAT {
    UINT cbSize;
    DWORD dwMask;
    DWORD dwEffects;
    LONG yHeight; // twips
    LONG yOffset;
    COLORREF crTextColor;
    BYTE bCharSet;
    BYTE bPitchAndFamily;
    char szFaceName[LF_FACESIZE];
};
struct CHARFORMAT2 : CHARFORMAT {
    WORD wWeight;
    COLORREF crBackColor;
};
#define CFM_BOLD 0x00000001
#define CFM_ITALIC 0x00000002
#define CFM_UNDERLINE 0x00000004
#define CFM_STRIKEOUT 0x00000008
#define CFM_PROTECTED 0x00000010
#define CFM_LINK 0x00000020
#define CFM_BACKCOLOR 0x04000000
#define CFM_CHARSET 0x08000000
#define CFM_OFFSET 0x10000000
#define CFM_FACE 0x20000000
#define CFM_COLOR 0x40000000
#define CFM_SIZE 0x80000000
#define CFE_BOLD 0x0001
#define CFE_ITALIC 0x0002
#define CFE_UNDERLINE 0x0004
#define CFE_STRIKEOUT 0x0008
#define CFE_PROTECTED 0x0010
// A link: drawn underlined in the link colour; the control does nothing else with it.
#define CFE_LINK 0x0020
#define CFE_AUTOCOLOR 0x40000000
#define CFE_AUTOBACKCOLOR 0x04000000

// Paragraph formats: alignment and tab stops.
#define MAX_TAB_STOPS 32
struct PARAFORMAT {
    UINT cbSize;
    DWORD dwMask;
    WORD wNumbering;
    WORD wEffects;
    LONG dxStartIndent;
    LONG dxRightIndent;
    LONG dxOffset;
    WORD wAlignment;
    short cTabCount;
    LONG rgxTabs[MAX_TAB_STOPS]; // twips
};
#define PFM_ALIGNMENT 0x00000008
#define PFM_TABSTOPS 0x00000010
#define PFA_LEFT 1
#define PFA_RIGHT 2
#define PFA_CENTER 3

// Find: FR_DOWN searches forwards; without it, backwards from cpMin.
struct FINDTEXTEX {
    CHARRANGE chrg;
    LPCSTR lpstrText;
    CHARRANGE chrgText;
};
#define FR_DOWN 0x00000001
#define FR_WHOLEWORD 0x00000002
#define FR_MATCHCASE 0x00000004

// Streaming: the callback hands over (StreamIn) or takes (StreamOut) up to
// cb bytes at a time and sets *pcb; a non-zero answer stops with dwError.
using EDITSTREAMCALLBACK = DWORD (*)(DWORD_PTR dwCookie, LPBYTE pbBuff, LONG cb, LONG* pcb);
struct EDITSTREAM {
    DWORD_PTR dwCookie;
    DWORD dwError;
    EDITSTREAMCALLBACK pfnCallback;
};
#define SF_TEXT 0x0001
#define SF_RTF 0x0002
#define SFF_SELECTION 0x8000

#define SCF_DEFAULT 0x0000
#define SCF_SELECTION 0x0001
#define SCF_WORD 0x0002
#define SCF_ALL 0x0004

#define ENM_NONE 0x00000000
#define ENM_CHANGE 0x00000001
#define ENM_UPDATE 0x00000002
#define ENM_SCROLL 0x00000004
#define ENM_KEYEVENTS 0x00010000
#define ENM_MOUSEEVENTS 0x00020000
#define ENM_SELCHANGE 0x00080000
#define ENM_PROTECTED 0x00200000

// Notifications the event mask turns on: EN_CHANGE (WM_COMMAND, ENM_CHANGE),
// EN_SELCHANGE and EN_PROTECTED (WM_NOTIFY to the parent).
#define EN_MSGFILTER 0x0700
#define EN_SELCHANGE 0x0702
#define EN_PROTECTED 0x0704
#define SEL_EMPTY 0x0000
#define SEL_TEXT 0x0001
#define SEL_MULTICHAR 0x0004
struct SELCHANGE {
    NMHDR nmhdr;
    CHARRANGE chrg;
    WORD seltyp;
};
// A mouse button pressed in the control (ENM_MOUSEEVENTS; msg WM_LBUTTONDOWN,
// WM_RBUTTONDOWN or WM_MBUTTONDOWN, wParam the MK_ buttons and keys down,
// lParam the point in client coordinates); a non-zero answer swallows it.
struct MSGFILTER {
    NMHDR nmhdr;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};
// An edit of protected text the user is about to make (msg WM_CHAR,
// WM_KEYDOWN, WM_CUT, WM_PASTE or WM_CLEAR); a non-zero answer refuses it.
struct ENPROTECTED {
    NMHDR nmhdr;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    CHARRANGE chrg;
};

class PLATFORMUI_EXPORT CRichEditCtrl : public CWnd {
    DECLARE_DYNAMIC(CRichEditCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    long GetTextLength() const;
    int GetLineCount() const;
    int GetLine(int nIndex, LPTSTR lpszBuffer, int nMaxLength) const;
    int LineIndex(int nLine = -1) const;
    int LineFromChar(long nIndex) const;
    // The character nearest to a point in client coordinates.
    int CharFromPos(CPoint pt) const;
    int LineLength(int nLine = -1) const;
    void LineScroll(int nLines, int nChars = 0);
    int GetFirstVisibleLine() const;

    void SetSel(long nStartChar, long nEndChar);
    void SetSel(CHARRANGE& cr) { SetSel(cr.cpMin, cr.cpMax); }
    void GetSel(long& nStartChar, long& nEndChar) const;
    void GetSel(CHARRANGE& cr) const
    {
        long start = 0, end = 0;
        GetSel(start, end);
        cr = CHARRANGE{static_cast<LONG>(start), static_cast<LONG>(end)};
    }
    // The selected text; paragraph breaks are "\r".
    CString GetSelText() const;
    long GetTextRange(int nFirst, int nLast, CString& refString) const;
    void ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo = FALSE);
    void HideSelection(BOOL bHide, BOOL bPerm);

    BOOL SetReadOnly(BOOL bReadOnly = TRUE);
    void LimitText(long nChars = 0);
    BOOL GetModify() const;
    void SetModify(BOOL bModified = TRUE);
    BOOL CanUndo() const;
    BOOL Undo();
    BOOL CanRedo() const;
    BOOL Redo();
    void EmptyUndoBuffer();
    void Cut();
    void Copy();
    void Paste();
    void Clear();
    BOOL CanPaste(UINT nFormat = 0) const;
    // ENM_CHANGE, ENM_SELCHANGE, ENM_PROTECTED: which notifications the
    // parent gets (none by default). Protected text is kept only while
    // ENM_PROTECTED asks the parent and the parent refuses the edit.
    DWORD SetEventMask(DWORD dwEventMask);
    DWORD GetEventMask() const;
    COLORREF SetBackgroundColor(BOOL bSysColor, COLORREF cr);

    // The format of the text typed from now on and of text without its own.
    BOOL SetDefaultCharFormat(CHARFORMAT& cf);
    DWORD GetDefaultCharFormat(CHARFORMAT& cf) const;
    // The selection's format: members that differ across it leave their mask bit clear.
    BOOL SetSelectionCharFormat(CHARFORMAT& cf);
    DWORD GetSelectionCharFormat(CHARFORMAT& cf) const;
    BOOL SetWordCharFormat(CHARFORMAT& cf) { return SetSelectionCharFormat(cf); }
    BOOL SetParaFormat(PARAFORMAT& pf);
    DWORD GetParaFormat(PARAFORMAT& pf) const;

    // The first match's start within pFindText->chrg (chrgText set), or -1.
    long FindText(DWORD dwFlags, FINDTEXTEX* pFindText) const;

    // SF_TEXT (bytes of the native code page) or SF_RTF, SFF_SELECTION to
    // replace or write only the selection; answers the characters read or written.
    long StreamIn(int nFormat, EDITSTREAM& es);
    long StreamOut(int nFormat, EDITSTREAM& es);
};

// A view that is a rich edit control. Printing is the view's: its text with
// its formats, laid out on the printer's pages inside m_rectMargin, as many
// pages as it takes.
class PLATFORMUI_EXPORT CRichEditView : public CView {
    DECLARE_DYNCREATE(CRichEditView)
public:
    CRichEditView();
    ~CRichEditView() override;
    // The control of the view's own window.
    CRichEditCtrl& GetRichEditCtrl() const;
    long GetTextLength() const { return GetRichEditCtrl().GetTextLength(); }
    // Finds from the selection on and selects the match; FALSE when none.
    BOOL FindText(LPCTSTR lpszFind, BOOL bCase = TRUE, BOOL bWord = TRUE, BOOL bNext = TRUE);
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnDraw(CDC* pDC) override;

    int m_nWordWrap = 1; // WrapToWindow
    enum WordWrapType { WrapNone = 0, WrapToWindow = 1 };
    virtual void WrapChanged();

    // Find and replace on the view's text. OnFindNext selects the next match
    // (OnTextNotFound when none); OnReplaceSel replaces the selection when it
    // is a match, then finds the next; OnReplaceAll replaces every match from
    // the selection's start to the end of the text, each an undoable edit,
    // and calls OnTextNotFound when there was none.
    virtual void OnFindNext(LPCTSTR lpszFind, BOOL bNext, BOOL bCase, BOOL bWord);
    virtual void OnReplaceSel(LPCTSTR lpszFind, BOOL bNext, BOOL bCase, BOOL bWord, LPCTSTR lpszReplace);
    virtual void OnReplaceAll(LPCTSTR lpszFind, LPCTSTR lpszReplace, BOOL bCase, BOOL bWord);
    virtual void OnTextNotFound(LPCTSTR lpszFind);

    // Command handlers for the derived view's message map (ID_EDIT_FIND,
    // ID_EDIT_REPLACE, ID_EDIT_REPEAT): a modeless find dialog, or find and
    // replace dialog, one at a time for the view, starting with the selected
    // text; its buttons call OnFindNext, OnReplaceSel and OnReplaceAll.
    // Repeat finds the last text again.
    afx_msg void OnEditFind();
    afx_msg void OnEditReplace();
    afx_msg void OnEditRepeat();

    // Printing: the pages the text takes at the printer's resolution.
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;

    // The printed page's margins in twips (an inch is 1440).
    CRect m_rectMargin{1800, 1440, 1800, 1440};

protected:
    // Asks for EN_CHANGE and EN_SELCHANGE, which the view takes reflected.
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    // Whether the selection is a match of lpszFind.
    BOOL SameAsSelected(LPCTSTR lpszFind, BOOL bCase, BOOL bWord) const;

    mutable CRichEditCtrl m_ctrl; // a wrapper of the view's window
    struct PrintJob;
    std::unique_ptr<PrintJob> m_pPrintJob; // the text laid out for the job being printed
    struct FindState;
    std::unique_ptr<FindState> m_pFind; // the find dialog and the last search
    void ShowFindDialog(bool bReplace);
};
