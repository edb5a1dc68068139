// CDialog: a dialog built from a DIALOG/DIALOGEX template of a resource
// library, modal (DoModal) or modeless (Create). Dialog units scale with the
// template's font. IDOK and IDCANCEL go to OnOK (UpdateData, then
// EndDialog(IDOK)) and OnCancel (EndDialog(IDCANCEL)); Enter presses the
// default button, Escape and the close box mean IDCANCEL.
#pragma once

#include <afx/cwnd.h>

// An in-memory dialog template in the Windows binary layout: this header,
// then menu, class and caption (UTF-16, or 0xFFFF and an ordinal), the font
// (point size and UTF-16 face) with DS_SETFONT, then the items, each aligned
// to four bytes: DLGITEMTEMPLATE, class (0xFFFF and 0x0080 button, 0x0081
// edit, 0x0082 static, 0x0083 list box, 0x0084 scroll bar, 0x0085 combo box,
// or a UTF-16 name), text, and a word counting extra bytes.
namespace afxui {
struct DialogTemplate;
}

#pragma pack(push, 2)
struct DLGTEMPLATE {
    DWORD style;
    DWORD dwExtendedStyle;
    WORD cdit;
    short x;
    short y;
    short cx;
    short cy;
};
struct DLGITEMTEMPLATE {
    DWORD style;
    DWORD dwExtendedStyle;
    short x;
    short y;
    short cx;
    short cy;
    WORD id;
};
#pragma pack(pop)
using LPCDLGTEMPLATE = const DLGTEMPLATE*;
using LPDLGTEMPLATE = DLGTEMPLATE*;

class PLATFORMUI_EXPORT CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog();
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    // A dialog whose template is in a library's own resource library
    // (SetResourceModule).
    CDialog(UINT nIDTemplate, CWnd* pParentWnd, HINSTANCE (*pfnModule)());
    ~CDialog() override;

    // Modeless: creates and shows the dialog (when its template has WS_VISIBLE).
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    // The same from an in-memory template (read at once; the memory may go afterwards).
    BOOL CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr);
    // Makes DoModal use an in-memory template (read when DoModal runs).
    BOOL InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr);
    // Runs the dialog modally; the result of EndDialog, or -1 when the
    // template is missing or the dialog could not be created.
    virtual INT_PTR DoModal();
    // Ends a modal dialog with nResult (a modeless one is hidden).
    void EndDialog(int nResult);
    // The resource library of the dialog's owner, as a function that gives
    // its handle: the current resource handle while DoModal or Create(nID)
    // runs (its template, strings and menus are looked up there first), the
    // previous one put back afterwards. None, or a null handle (a library
    // that could not be loaded): the current handle as it is.
    void SetResourceModule(HINSTANCE (*pfnModule)()) { m_pfnResourceModule = pfnModule; }

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* pWndCtrl);
    void SetDefID(UINT nID);
    DWORD GetDefID() const;
    // Dialog units to pixels with this dialog's font.
    void MapDialogRect(LPRECT lpRect) const;

    UINT m_nIDHelp = 0;
    UINT m_nIDTemplate = 0;
    CWnd* m_pParentWnd = nullptr;

protected:
    // Builds the dialog window from the template into this object (both modal and modeless).
    BOOL CreateFromTemplate(UINT nIDTemplate, CWnd* pParentWnd, BOOL bModal);
    BOOL CreateFromMemory(LPCDLGTEMPLATE lpTemplate, CWnd* pParentWnd, BOOL bModal);

    DECLARE_MESSAGE_MAP()

    afx_msg LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
    afx_msg void OnClose();

private:
    BOOL BuildDialog(const afxui::DialogTemplate& t, UINT nIDTemplate, CWnd* pParentWnd, BOOL bModal);
    LONG m_baseUnits = 0; // LOWORD: average char width, HIWORD: height
    LPCDLGTEMPLATE m_lpDialogTemplate = nullptr;
    HINSTANCE (*m_pfnResourceModule)() = nullptr;
};
