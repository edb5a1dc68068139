// The application's commands beside the template's: other tools of the
// suite started, help and documentation, the Blockwright editing session of
// the action pages, and a template imported through the converter.
#include <flowwrightapp/cflowwrightapp.h>

#include "apptestfixture_p.h"
#include "flowwrightres.h"

#include <flowwrightapp/cprivatefolder.h>

#include <flowwrightdiagram/cctrlbartemplatetree.h>
#include <flowwrightdialogs/cdlgcreatetemplate.h>

#include <blockwright/cacteditorsession.h>
#include <qvcommon2/qvhelp.h>
#include <utils/resourcedll.h>

#include <afx/ccmdui.h>
#include <afx/cgdiobject.h>
#include <afx/cimagelist.h>
#include <afx/msgbox.h>
#include <afx/wingdi.h>

#include <filesystem>
#include <memory>
#include <system_error>

namespace flowwright {

namespace {

// The session profile of an editor hosted by Flowwright.
constexpr UINT kEditorHostFlowwright = 7;

struct ToolCommand {
    UINT nCommand;
    unsigned nTool;
    UINT nName;
};

// The tools the Tools commands start: another Flowwright, Bowright,
// Mapwright and Relwright.
constexpr ToolCommand kToolCommands[] = {
    {ID_TOOL_FLOWWRIGHT, 7, IDS_TOOL_FLOWWRIGHT},
    {ID_TOOL_BOWRIGHT, 6, IDS_TOOL_BOWRIGHT},
    {ID_TOOL_MAPWRIGHT, 3, IDS_TOOL_MAPWRIGHT},
    {ID_TOOL_RELWRIGHT, 4, IDS_TOOL_RELWRIGHT},
};

} // namespace

void CFlowwrightApp::OnLaunchTool(UINT nCommand)
{
    LaunchToolOfCommand(nCommand, kToolCommands);
}

void CFlowwrightApp::OnProgramNotStarted(unsigned nTool, const CString& strProgram, const CString& /*strPath*/)
{
    CString strName = strProgram;
    for (const ToolCommand& tool : kToolCommands)
        if (tool.nTool == nTool)
            strName = DllLoadString(tool.nName);
    CString strText;
    strText.Format(DllLoadString(IDS_TOOL_FAILED), strName.GetString());
    AfxMessageBox(strText, MB_OK | MB_ICONEXCLAMATION);
}

void CFlowwrightApp::OnUpdateDocumentation(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

bool CFlowwrightApp::StartEditorSession()
{
    if (!blockwright::EditorInit())
        return false;
    blockwright::CActEditorSession::InitSession(kEditorHostFlowwright);
    return true;
}

void CFlowwrightApp::EndEditorSession()
{
    blockwright::CActEditorSession::ExitSession();
    blockwright::EditorTerminate();
}

void CFlowwrightApp::CreateSmallImages()
{
    if (m_pSmallImages)
        return;
    auto pImages = std::make_unique<CImageList>();
    CBitmap bitmap;
    if (!pImages->Create(16, 16, ILC_MASK | ILC_COLOR4, 3, 0) || !bitmap.LoadBitmap(IDB_SMALL_IMAGES) ||
        pImages->Add(&bitmap, RGB(0, 255, 0)) < 0)
        return;
    m_pSmallImages = std::move(pImages);
}

CImageList* CFlowwrightApp::GetSmallImageList()
{
    // Without them the project selectors show the names alone.
    return m_pSmallImages.get();
}

bool CFlowwrightApp::ImportTemplate()
{
    CPrivateFolder folder;
    const CString strOutput = folder.PathOf("import.ztt");
    if (strOutput.IsEmpty()) {
        AfxMessageBox(DllLoadString(IDS_IMPORT_FAILED) + DllLoadString(IDS_NO_TEMP_NAME), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (!CheckConverter(IDS_IMPORT_FAILED))
        return false;
    // The converter asks for the template to import itself.
    if (!RunConverter({"-ti", strOutput})) {
        AfxMessageBox(DllLoadString(IDS_CONVERTER_NOT_STARTED), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    std::error_code ec;
    const auto nSize = std::filesystem::file_size(strOutput.GetString(), ec);
    if (ec || nSize == 0)
        return false;

    CWaitCursor wait;
    const bool bConnected = m_server.IsBridgeInitialised();
    const CString strProject = bConnected ? m_server.GetCurrentProjectName() : CString();
    auto restoreProject = [&] {
        if (bConnected && m_server.GetCurrentProjectName() != strProject)
            m_server.SetCurrentProjectName(strProject);
    };
    CDlgCreateTemplate dialog(bConnected ? &m_server : nullptr, m_pMainWnd);
    if (dialog.DoModal() != IDOK) {
        restoreProject();
        return false;
    }
    if (GetTemplateKind() != kNone && !CloseTemplate(true)) {
        restoreProject();
        return false;
    }
    if (!OpenTemplateFile(strOutput, true))
        return false;
    m_dom.RenameTemplateName(dialog.m_strName);
    if (CCtrlBarTemplateTree* pBar = GetTemplateBar())
        pBar->RenameTemplate(dialog.m_strName);
    // A new template: its first save creates it on the server.
    SetCurrentTemplate(DllLoadString(IDS_NEW_LOCATION));
    CString strStatus;
    strStatus.Format(DllLoadString(IDS_NEW_TEMPLATE_MADE), dialog.m_strName.GetString());
    SetStatusText(strStatus);
    apptest::Note("imported", dialog.m_strName);
    return true;
}

} // namespace flowwright
