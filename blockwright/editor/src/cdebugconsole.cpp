/*
 * Runs typed commands of the form name=value from a modeless dialog and shows the outcome in a
 * status field. OnOK copies the input into m_strCommand and passes it to RunCommand, which matches
 * the prefix and either messages the owner window, calls the session profile or looks up a
 * resource string.
 */
#include <blockwright/cdebugconsole.h>

#include <blockwright/aemessages.h>
#include <blockwright/blockwright.h>
#include <blockwright/csessionprofile.h>
#include <blockwright/editorresources.h>

#include <afx/cdataexchange.h>

#include "../../res/blockwrightres.h"

#include <cstdlib>
#include <strings.h>

namespace blockwright {

namespace {

constexpr char kDisplayPrefix[] = "DisplayRes=";
constexpr char kCommands[] = "Save=Filename (Save current activity to file)\r\nResource=Filename  (Save func block "
                             "resource to file)\r\nDisplayRes=ResourceIDNum";
constexpr char kShortcuts[] = "Ctrl+Shift+Z: Launch the Debug Console\r\nCtrl+Shift+R: Refresh the whole "
                              "screen\r\nCtrl+Shift+A: Canvas View - Show all child controls ID\r\nCtrl+Shift+S: "
                              "Canvas View - Show selected controls ID\r\nCtrl+Shift+I: Canvas View - Show canvas ID";

// Whether text begins with prefix, letter case aside.
bool StartsWith(const CString& strText, const CString& strPrefix)
{
    return strText.GetLength() >= strPrefix.GetLength() &&
           strncasecmp(strText.GetString(), strPrefix.GetString(), static_cast<size_t>(strPrefix.GetLength())) == 0;
}

} // namespace

CDebugConsole::CDebugConsole(CWnd* pParent)
    : CDialog(IDD_AE_DEBUGCONSOLE, pParent),
      m_strSavePrefix("Save="),
      m_strResourcePrefix("Resource="),
      m_pOwner(pParent)
{}

CDebugConsole::~CDebugConsole()
{
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

BOOL CDebugConsole::Create()
{
    // The scope object lives until the return, so it covers the whole creation of the dialog,
    // OnInitDialog included.
    CEditorResourceScope resources;
    return CDialog::Create(IDD_AE_DEBUGCONSOLE, m_pOwner);
}

void CDebugConsole::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_AE_DEBUG_COMMAND, m_strCommand);
}

BOOL CDebugConsole::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_AE_DEBUG_COMMANDS, kCommands);
    SetDlgItemText(IDC_AE_DEBUG_SHORTCUTS, kShortcuts);
    return TRUE;
}

void CDebugConsole::ShowStatus(const CString& strText)
{
    if (GetSafeHwnd() != nullptr)
        SetDlgItemText(IDC_AE_DEBUG_STATUS, strText);
}

void CDebugConsole::RunCommand(const CString& strCommand)
{
    // Only the first equals sign splits the text, so "Save=a=b.txt" yields the value "a=b.txt".
    // Text that matches no prefix leaves the status as it was.
    const int equals = strCommand.Find('=');
    const CString value = equals >= 0 ? strCommand.Mid(equals + 1) : CString();
    if (StartsWith(strCommand, m_strSavePrefix)) {
        ShowStatus("Preparing to Save...");
        if (m_pOwner == nullptr || m_pOwner->GetSafeHwnd() == nullptr)
            return;
        // SendMessage returns after the handler has finished, which keeps the pointer into the
        // local value valid. A posted message would arrive after the string was gone.
        m_pOwner->SendMessage(WM_AE_SAVEDATA, reinterpret_cast<WPARAM>(value.GetString()), 0);
        ShowStatus("Save Done.");
    } else if (StartsWith(strCommand, m_strResourcePrefix)) {
        ShowStatus("Preparing to Save...");
        if (CSessionProfile* pProfile = GetSessionProfile())
            pProfile->SaveFuncBlockTranslations(value);
        ShowStatus("Save Done.");
    } else if (StartsWith(strCommand, kDisplayPrefix)) {
        // The low 16 bits of the leading digits (none: 0).
        const UINT id = static_cast<UINT>(std::strtoul(value.GetString(), nullptr, 10)) & 0xFFFF;
        CString line;
        // The line shows the value as typed, not the masked number: "DisplayRes=65537" looks up
        // string 1 but prints "ID 65537".
        line.Format("ID %s = %s", value.GetString(), LoadResString(id).GetString());
        ShowStatus(line);
    }
}

// The base class OnOK is not called, since it would end the dialog; the console stays open for the
// next command.
void CDebugConsole::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    RunCommand(m_strCommand);
}

void CDebugConsole::OnCancel()
{
    // A modeless dialog has to be closed with DestroyWindow; EndDialog, which the base class uses,
    // would merely hide it.
    DestroyWindow();
}

} // namespace blockwright
