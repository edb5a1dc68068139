// CBODlg: the console's business object window, modeless beside it: the
// business object of the event selected in the event grid, from the server
// formatter's dump text, as a two-column tree (attribute, value) with the
// object's name and verb, or as the raw text; it saves the text as a ".bo"
// file and steps to the next or previous event of the grid. The console
// keeps one and gives it each new event (SetDump); closing destroys the
// window, tells the console (WM_EVENTWATCH_BODESTROYED) and deletes it.
#pragma once

#include <eventwatchapp/eventwatchapp_export.h>

#include <afx/cdialog.h>
#include <afx/cstring.h>
#include <toolkit/sectreectrl.h>

namespace eventwatch {

class CEventwatchDlg;

// Posted to the console when the window is gone (no parameters).
constexpr UINT WM_EVENTWATCH_BODESTROYED = 0x0400 + 20;

class EVENTWATCHAPP_EXPORT CBODlg : public CDialog {
public:
    CBODlg(const CString& strDump, CEventwatchDlg* pOwner);

    // Creates the window modeless beside the console.
    BOOL CreateWindowFor(CWnd* pOwner);
    // Another event's dump and its grid row (from 1).
    void SetDump(const CString& strDump, int nRow);
    void Reset();
    void Populate();
    void UpdateNavigation();

    // Writes the dump's bytes exactly (UTF-8) through a temporary file
    // renamed over strPath: a failed save leaves the old file; false (and
    // said) when it failed.
    bool SaveTo(const CString& strPath);
    void ShowRawText(bool bRaw);
    void OnNext();
    void OnPrevious();

    const CString& GetDump() const { return m_strDump; }
    const CString& GetName() const { return m_strName; }
    const CString& GetVerb() const { return m_strVerb; }
    int GetRow() const { return m_nRow; }
    SECTreeCtrl& GetTree() { return m_tree; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void PostNcDestroy() override;
    afx_msg void OnSave();
    afx_msg void OnToggle();
    DECLARE_MESSAGE_MAP()

private:
    CString m_strDump;
    CString m_strName;
    CString m_strVerb;
    CEventwatchDlg* m_pOwner;
    SECTreeCtrl m_tree;
    bool m_bRaw = false;
    int m_nRow = -1;
};

} // namespace eventwatch
