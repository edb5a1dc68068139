// The map document as a whole: construction, the document's state, title,
// modified flag, reset, operation numbering, reading and writing the model,
// the test objects it owns and its commands.
#include <mapwrightdoc/cmapwrightdoc.h>
#include <mapwrightdoc/cmapwrighthost.h>
#include <mapwrightdoc/cmiscutils.h>
#include <mapwrightdoc/czthbxserver.h>

#include "mapwrightdoc_p.h"
#include "mapwrightdocres.h"

#include <adapterkit/businessobject.h>
#include <blockwright/cacteditorsession.h>

#include <afx/ccmdui.h>
#include <afx/cframewnd.h>
#include <afx/cgdiobject.h>
#include <afx/cview.h>
#include <afx/cwinapp.h>
#include <afx/msgbox.h>
#include <afx/wingdi.h>
#include <afx/winmsg.h>

namespace mapwright {

using blockwright::CActEditorSession;

namespace {

// The document most recently made that still lives.
CMapwrightDoc* g_pLatestDoc = nullptr;

// A server facade for a process without a host (headless use of the library).
CZTHBXServer& FallbackServer()
{
    static CZTHBXServer s_server;
    return s_server;
}

} // namespace

IMPLEMENT_DYNCREATE(CMapwrightDoc, CDocument)

BEGIN_MESSAGE_MAP(CMapwrightDoc, CDocument)
    ON_COMMAND(32798, OnAddBusObj)
    ON_UPDATE_COMMAND_UI(32798, OnUpdateMapOpen)
    ON_COMMAND(32799, OnDeleteBusObjs)
    ON_UPDATE_COMMAND_UI(32799, OnUpdateHasBusObjs)
    ON_COMMAND(32789, OnMapProperties)
    ON_UPDATE_COMMAND_UI(32789, OnUpdateMapOpen)
    ON_COMMAND(32809, OnOptions)
    ON_UPDATE_COMMAND_UI(32809, OnUpdateAlways)
    // Opening, saving, closing, validating and compiling maps.
    ON_COMMAND(40008, OnNewMap)
    ON_UPDATE_COMMAND_UI(40008, OnUpdateAlways)
    ON_COMMAND(40005, OnOpenMap)
    ON_UPDATE_COMMAND_UI(40005, OnUpdateAlways)
    ON_COMMAND(ID_FILE_OPEN, OnImportMapFile)
    ON_UPDATE_COMMAND_UI(ID_FILE_OPEN, OnUpdateAlways)
    ON_COMMAND(40072, OnSaveMap)
    ON_UPDATE_COMMAND_UI(40072, OnUpdateMapOpen)
    ON_COMMAND(40004, OnSaveMapAs)
    ON_UPDATE_COMMAND_UI(40004, OnUpdateMapOpen)
    ON_COMMAND(ID_FILE_SAVE, OnFileSave)
    ON_UPDATE_COMMAND_UI(ID_FILE_SAVE, OnUpdateMapOpen)
    ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
    ON_UPDATE_COMMAND_UI(ID_FILE_SAVE_AS, OnUpdateMapOpen)
    ON_COMMAND(40007, OnCloseMap)
    ON_UPDATE_COMMAND_UI(40007, OnUpdateMapOpen)
    ON_COMMAND(32800, OnValidateMap)
    ON_UPDATE_COMMAND_UI(32800, OnUpdateMapOpen)
    ON_COMMAND(32801, OnCompileMap)
    ON_UPDATE_COMMAND_UI(32801, OnUpdateMapOpen)
    ON_COMMAND(40053, OnCompileWithSubmaps)
    ON_UPDATE_COMMAND_UI(40053, OnUpdateMapOpen)
    ON_COMMAND(32802, OnCompileAll)
    ON_UPDATE_COMMAND_UI(32802, OnUpdateAlways)
    // Test runs, debugging, breakpoints, documentation and the output window.
    ON_COMMAND(32867, OnTestRun)
    ON_UPDATE_COMMAND_UI(32867, OnUpdateDebugStart)
    ON_COMMAND(32868, OnDebugStepOver)
    ON_UPDATE_COMMAND_UI(32868, OnUpdateDebugStepOver)
    ON_COMMAND(32877, OnDebugGo)
    ON_UPDATE_COMMAND_UI(32877, OnUpdateDebugGo)
    ON_COMMAND(32869, OnClearAllBreakpoints)
    ON_UPDATE_COMMAND_UI(32869, OnUpdateClearAllBreakpoints)
    ON_COMMAND(32810, OnEditBreakpoints)
    ON_UPDATE_COMMAND_UI(32810, OnUpdateMapOpen)
    ON_COMMAND(40065, OnStartDebug)
    ON_UPDATE_COMMAND_UI(40065, OnUpdateStartDebug)
    ON_COMMAND(40066, OnDebugEnd)
    ON_UPDATE_COMMAND_UI(40066, OnUpdateDebugEnd)
    ON_COMMAND(40067, OnDebugStop)
    ON_UPDATE_COMMAND_UI(40067, OnUpdateDebugStop)
    ON_COMMAND(32785, OnCreateDocumentation)
    ON_UPDATE_COMMAND_UI(32785, OnUpdateAlways)
    ON_COMMAND(32786, OnViewDocumentation)
    ON_UPDATE_COMMAND_UI(32786, OnUpdateAlways)
    ON_COMMAND(40019, OnClearOutput)
    ON_UPDATE_COMMAND_UI(40019, OnUpdateAlways)
    ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
    ON_UPDATE_COMMAND_UI(ID_FILE_PRINT, OnUpdateMapOpen)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, OnFilePrintDirect)
    ON_UPDATE_COMMAND_UI(ID_FILE_PRINT_DIRECT, OnUpdateMapOpen)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
    ON_UPDATE_COMMAND_UI(ID_FILE_PRINT_PREVIEW, OnUpdateMapOpen)
    ON_COMMAND(ID_FILE_PRINT_SETUP, OnFilePrintSetup)
    ON_UPDATE_COMMAND_UI(ID_FILE_PRINT_SETUP, OnUpdateMapOpen)
END_MESSAGE_MAP()

CMapwrightDoc::CMapwrightDoc()
{
    // The document's pictures: bitmap 268 of the loaded resources, green as
    // the mask; the list stays empty when the bitmap is not there.
    m_opImages.Create(16, 16, ILC_COLOR16 | ILC_MASK, 3, 0);
    CBitmap bitmap;
    if (bitmap.LoadBitmap(IDB_OPERATION_IMAGES))
        m_opImages.Add(&bitmap, RGB(0, 255, 0));
    g_pLatestDoc = this;
}

CMapwrightDoc::~CMapwrightDoc()
{
    ClearTestInputBOs();
    ClearTestResultBOs();
    ClearTestBO();
    if (g_pLatestDoc == this)
        g_pLatestDoc = nullptr;
}

CMapwrightDoc* CMapwrightDoc::GetDoc()
{
    if (auto* pFrame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd())) {
        if (auto* pDoc = dynamic_cast<CMapwrightDoc*>(pFrame->GetActiveDocument()))
            return pDoc;
    }
    return g_pLatestDoc;
}

CZTHBXServer& CMapwrightDoc::GetServer()
{
    CMapwrightHost* pHost = GetMapwrightHost();
    return pHost != nullptr ? pHost->GetServer() : FallbackServer();
}

void CMapwrightDoc::Serialize(CArchive& /*ar*/)
{
    // The map never goes through an archive: its file is the XML document.
}

void CMapwrightDoc::SetMapDirection(const EMapDirection& direction)
{
    m_mapProperties.m_eMapDirection = direction;
    SetModifiedFlag(TRUE);
}

void CMapwrightDoc::SetModifiedFlag(BOOL bModified)
{
    if (IsDebugAttached()) {
        CMiscUtils::MessageBox(IDS_DEBUG_SESSION_CHANGED, MB_OK);
        if (CMapwrightHost* pHost = GetMapwrightHost())
            pHost->SendToDescendants(UWM_TEST_RUN_FINISHED, 0, 0);
    }
    if ((m_bModified != FALSE) == (bModified != FALSE))
        return;
    m_bModified = bModified;
    UpdateTitle();
}

void CMapwrightDoc::UpdateViews(CView* pSender, LPARAM lHint, CObject* pHint)
{
    if (m_bMapOpen)
        UpdateAllViews(pSender, lHint, pHint);
}

void CMapwrightDoc::UpdateTitle()
{
    CString strTitle;
    if (m_bMapOpen) {
        const bool bModified = m_bModified != FALSE;
        if (m_strProjectName.IsEmpty()) {
            strTitle = CMiscUtils::FormatResString(bModified ? IDS_TITLE_FILE_MODIFIED : IDS_TITLE_FILE,
                                                   m_mapProperties.m_strName);
        } else {
            strTitle = kDocResources.Format(bModified ? IDS_TITLE_PROJECT_MODIFIED : IDS_TITLE_PROJECT,
                                            {m_mapProperties.m_strName, m_strProjectName});
        }
    }
    SetTitle(strTitle);
}

void CMapwrightDoc::ResetDocument()
{
    CActEditorSession::CloseAll(true, false);
    m_nNextOpOrder = 1;
    m_bMapOpen = false;
    m_bNeedsSaveAs = true;
    m_strFilePath.Empty();
    m_nMapOrigin = ORIGIN_NONE;
    m_strProjectName.Empty();
    m_busObjByName.RemoveAll();
    m_opByDest.RemoveAll();
    m_breakpoints.RemoveAll();
    ClearTestInputBOs();
    ClearTestResultBOs();
    ClearTestBO();
    m_strCallingContext.Empty();
    m_strDebugContextId.Empty();
    m_strDebugStopDest.Empty();
    m_nFindPos = -1;
    CActEditorSession::ResetGlobalVariables();
}

void CMapwrightDoc::RecomputeNextOpOrder()
{
    if (m_operations.IsEmpty()) {
        m_nNextOpOrder = 1;
        return;
    }
    m_operations.SortByExecOrder();
    m_nNextOpOrder = m_operations[m_operations.GetSize() - 1]->m_nExecutionOrder + 1;
}

void CMapwrightDoc::InitNewOperation(COperationBase* pOperation)
{
    if (pOperation == nullptr)
        return;
    pOperation->m_bAutoUpgrade = true;
    RecomputeNextOpOrder();
    pOperation->m_nExecutionOrder = m_nNextOpOrder;
    pOperation->m_nDisplayOrder = m_nNextOpOrder;
    ++m_nNextOpOrder;
    pOperation->m_strComment.Empty();
    pOperation->m_strReferencedCode.Empty();
    pOperation->m_strBusObjVersion = "NotKnown";
    pOperation->m_sources.RemoveAll();
    pOperation->m_destination.Empty();
}

bool CMapwrightDoc::ReadModel()
{
    const bool bRead = m_mapDocument.ReadModel(m_mapProperties, m_busObjs, m_operations, m_userMsgs);
    RebuildBusObjMap();
    RebuildOpMap();
    RecomputeNextOpOrder();
    return bRead;
}

void CMapwrightDoc::WriteModel(bool bRegenerate)
{
    // Every write carries what the views hold, the message catalogue's
    // views included.
    UpdateViews(nullptr, HINT_COMMIT_EDITS);
    SaveMessageViews();
    m_mapDocument.WriteModel(m_mapProperties, m_busObjs, &m_operations, m_userMsgs, bRegenerate);
}

// ---- test objects ----

void CMapwrightDoc::ClearTestInputBOs()
{
    DeleteValuesAndRemoveAll<BusinessObject>(m_testInputBOs);
}

void CMapwrightDoc::ClearTestResultBOs()
{
    DeleteValuesAndRemoveAll<BusinessObject>(m_testResultBOs);
}

void CMapwrightDoc::ClearTestBO()
{
    delete m_pTestBO;
    m_pTestBO = nullptr;
}

// ---- commands ----

void CMapwrightDoc::OnAddBusObj()
{
    ShowAddBusObjSheet(nullptr);
}

void CMapwrightDoc::OnDeleteBusObjs()
{
    CMapwrightHost* pHost = GetMapwrightHost();
    CStringArray names;
    if (pHost == nullptr || !pHost->ChooseVariablesToDelete(names))
        return;
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        if (DeleteBusObjByName(names[i], false))
            NotifyViews(CHANGE_VARIABLE, NOTICE_REMOVED, names[i]);
    }
}

void CMapwrightDoc::OnMapProperties()
{
    ShowPropertiesSheet(!m_busObjs.IsEmpty(), CString());
}

void CMapwrightDoc::OnOptions()
{
    if (CMapwrightHost* pHost = GetMapwrightHost())
        pHost->ShowOptionsSheet();
}

void CMapwrightDoc::ShowPropertiesSheet(bool bWithBusObjPage, const CString& strVarName)
{
    if (!m_bMapOpen)
        return;
    if (CMapwrightHost* pHost = GetMapwrightHost())
        pHost->ShowPropertiesSheet(bWithBusObjPage, strVarName);
}

void CMapwrightDoc::ShowAddBusObjSheet(CBusObjTmp* pTemporary)
{
    if (CMapwrightHost* pHost = GetMapwrightHost())
        pHost->ShowAddBusObjSheet(pTemporary);
}

void CMapwrightDoc::OnFilePrint()
{
    ForwardToTableView(ID_FILE_PRINT);
}

void CMapwrightDoc::OnFilePrintDirect()
{
    ForwardToTableView(ID_FILE_PRINT_DIRECT);
}

void CMapwrightDoc::OnFilePrintPreview()
{
    ForwardToTableView(ID_FILE_PRINT_PREVIEW);
}

void CMapwrightDoc::OnFilePrintSetup()
{
    ForwardToTableView(ID_FILE_PRINT_SETUP);
}

void CMapwrightDoc::ForwardToTableView(UINT nCommand)
{
    if (!m_bMapOpen)
        return;
    if (CView* pView = GetTableView())
        pView->SendMessage(WM_COMMAND, MAKEWPARAM(nCommand, 0), 0);
}

void CMapwrightDoc::OnUpdateMapOpen(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_bMapOpen);
}

void CMapwrightDoc::OnUpdateHasBusObjs(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_bMapOpen && !m_busObjs.IsEmpty());
}

void CMapwrightDoc::OnUpdateAlways(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

} // namespace mapwright
