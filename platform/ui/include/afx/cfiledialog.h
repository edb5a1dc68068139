// CFileDialog: the open and save-as question on Qt's file dialog (never the
// desktop's own). The filter is "Description|pattern;pattern|...||"; the
// default extension is added to a name typed without one (the chosen filter's
// extension first, when it names one); a save over an existing file asks
// first (OFN_OVERWRITEPROMPT); an open of a missing file is refused
// (OFN_FILEMUSTEXIST) or asks (OFN_CREATEPROMPT). Under CModalScript the
// answers come from ChooseFile/ChooseFiles and the questions are recorded.
// OFN_ENABLETEMPLATE with m_ofn.lpTemplateName = MAKEINTRESOURCE(id): this
// object's window is that WS_CHILD template, shown below the Qt dialog's own
// controls while it asks (OnInitDialog, DDX and the message map work as in a
// dialog); under CModalScript the template is checked but not built.
// While it asks, the dialog tells OnTypeChange of each change of the file
// type and asks OnFileNameOK before it takes a name (the chosen path is in
// place then; a nonzero answer keeps the dialog open), under CModalScript too.
#pragma once

#include <afx/cdialog.h>
#include <afx/resname.h>
#include <win/crt.h>

#include <vector>

class QFileDialog;

using LPOFNHOOKPROC = UINT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

struct OPENFILENAME {
    DWORD lStructSize = sizeof(OPENFILENAME);
    HWND hwndOwner = nullptr;
    HINSTANCE hInstance = nullptr;
    LPCTSTR lpstrFilter = nullptr; // pairs of NUL-ended strings, ended by an empty one
    LPTSTR lpstrCustomFilter = nullptr;
    DWORD nMaxCustFilter = 0;
    DWORD nFilterIndex = 0; // 1-based; 0 picks the first
    LPTSTR lpstrFile = nullptr;
    DWORD nMaxFile = 0;
    LPTSTR lpstrFileTitle = nullptr;
    DWORD nMaxFileTitle = 0;
    LPCTSTR lpstrInitialDir = nullptr;
    LPCTSTR lpstrTitle = nullptr;
    DWORD Flags = 0;
    WORD nFileOffset = 0;
    WORD nFileExtension = 0;
    LPCTSTR lpstrDefExt = nullptr;
    LPARAM lCustData = 0;
    LPOFNHOOKPROC lpfnHook = nullptr;
    LPCTSTR lpTemplateName = nullptr;
};
using LPOPENFILENAME = OPENFILENAME*;

#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_SHOWHELP 0x00000010
#define OFN_ENABLEHOOK 0x00000020
#define OFN_ENABLETEMPLATE 0x00000040
#define OFN_NOVALIDATE 0x00000100
#define OFN_ALLOWMULTISELECT 0x00000200
#define OFN_EXTENSIONDIFFERENT 0x00000400
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_CREATEPROMPT 0x00002000
#define OFN_NOREADONLYRETURN 0x00008000
#define OFN_NOTESTFILECREATE 0x00010000
#define OFN_EXPLORER 0x00080000
#define OFN_NODEREFERENCELINKS 0x00100000
#define OFN_ENABLESIZING 0x00800000

// CommDlgExtendedError codes.
#define CDERR_FINDRESFAILURE 0x0006
#define FNERR_BUFFERTOOSMALL 0x3003
PLATFORMUI_EXPORT DWORD CommDlgExtendedError();

class PLATFORMUI_EXPORT CFileDialog : public CDialog {
    DECLARE_DYNAMIC(CFileDialog)
public:
    explicit CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFileName = nullptr,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = nullptr,
                         CWnd* pParentWnd = nullptr);
    ~CFileDialog() override;

    OPENFILENAME m_ofn;

    // IDOK with the chosen file(s) in m_ofn.lpstrFile, or IDCANCEL.
    INT_PTR DoModal() override;

    CString GetPathName() const;
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;
    CString GetFolderPath() const;
    BOOL GetReadOnlyPref() const;
    // Multi-select (OFN_ALLOWMULTISELECT): the chosen files one by one.
    POSITION GetStartPosition() const;
    CString GetNextPathName(POSITION& pos) const;

    // The Qt name filters of a filter in this class's form (the layer's use).
    static std::vector<CString> QtNameFilters(LPCTSTR lpszFilter);

    // While it asks: the 1-based file type shown (after: the one taken).
    int GetCurrentFilterIndex() const { return m_nCurrentFilter; }
    // While it asks: the text of the file name box, and changing it (a
    // script's dialog keeps the text it was given).
    CString GetTypedFileName() const;
    void SetTypedFileName(const CString& strName);
    // While it asks: enables or disables the button that takes the name.
    void EnableAcceptButton(BOOL bEnable);

protected:
    // The person chose another file type (GetCurrentFilterIndex gives it).
    virtual void OnTypeChange();
    // The chosen name is in place (GetPathName...): nonzero refuses it and
    // keeps the dialog open.
    virtual BOOL OnFileNameOK();

    BOOL m_bOpenFileDialog;

private:
    // Checks and stores what was chosen; FALSE when the person is asked again.
    BOOL Accept(std::vector<CString> files, int nFilterIndex);
    CString ApplyDefaultExtension(const CString& path, int nFilterIndex) const;
    std::vector<CString> FilterPatterns(int nFilterIndex) const;

    CString m_strFilter;           // the filter as given
    std::vector<char> m_nulFilter; // the same with '|' turned into NUL, for m_ofn
    char m_szFileName[_MAX_PATH] = {};
    char m_szFileTitle[64] = {};
    int m_nCurrentFilter = 0;
    QFileDialog* m_pAsking = nullptr; // the Qt dialog while it asks
    CString m_strTypedName;           // the name box's text under a script
};
