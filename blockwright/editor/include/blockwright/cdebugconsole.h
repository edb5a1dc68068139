// CDebugConsole: a small modeless command window for the developers of
// activities and of the editor: save the current activity to a file, save
// the block translation resource to a file, and show a string resource by
// its number; it also lists the canvas's debug shortcuts.
#pragma once

#include <blockwrighteditor/blockwrighteditor_export.h>

#include <afx/cdialog.h>

namespace blockwright {

class BLOCKWRIGHTEDITOR_EXPORT CDebugConsole : public CDialog {
public:
    explicit CDebugConsole(CWnd* pParent);
    ~CDebugConsole() override;

    // Creates the modeless console (with Blockwright's resources).
    using CDialog::Create;
    BOOL Create();
    // Runs a command text as "Do it" does; the console stays open.
    void RunCommand(const CString& strCommand);

    CString m_strCommand;
    CString m_strSavePrefix;
    CString m_strResourcePrefix;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    void ShowStatus(const CString& strText);
    CWnd* m_pOwner;
};

} // namespace blockwright
