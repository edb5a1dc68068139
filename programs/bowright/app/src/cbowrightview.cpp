/*
 * Carries out the save, save-as, export and close commands of a definition's editor. The document
 * and frame acted on are those given by AttachEditor, or else the view's own. ExportToFile and
 * AskNameForCopy work without a view, so they also serve callers that have no editor open; file
 * operations report 0 for success. When a save produces a copy under another name, the copy gets
 * its own editor and ReplaceByCopy then destroys the old window and discards the source's changes.
 * That step destroys the view as well, so it has to come after anything that uses its members.
 */
#include <bowrightapp/cbowrightview.h>

#include "brtext.h"

#include <bowrightapp/cbowrightapp.h>
#include <bowrightapp/cchildframe.h>
#include <bowrightapp/cmainframe.h>

#include <bowrightappids.h>
#include <bowrightdocids.h>

#include <bowrightdoc/cboimpexp.h>
#include <bowrightdoc/cdlgimportfile.h>
#include <bowrightdoc/definitionstore.h>
#include <bowrightdoc/pendingpaths.h>
#include <bowrightschema/ctornixprofiledlg.h>

#include <bowrightapp/dialogs.h>

#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzbusobjdef.h>

#include <afx/ccmdui.h>
#include <afx/winmsg.h>

#include <QApplication>
#include <QDialog>

#include <cstring>

using srvlink2::CDataManager;
using srvlink2::CRZBusObjDef;

namespace bowright {

namespace {

// The data manager's message that a definition was deleted: wParam the
// name's length, lParam its characters.
constexpr UINT kDeleteMessage = 10698;
// The file dialog's flags: hide read-only, ask before overwriting, a help
// button.
constexpr DWORD kExportFlags = OFN_SHOWHELP | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
// Non-zero, so callers that test for 0 treat a cancelled dialog as not saved. It is also the
// result when there is no definition to write.
constexpr int kCancelled = 24;

CString DefName(CRZBusObjDef* pDef)
{
    return pDef->name(static_cast<unsigned short>(0));
}

CString DefProject(const CRZBusObjDef* pDef)
{
    const char* pszProject = pDef->GetParentProject();
    return pszProject != nullptr ? CString(pszProject) : CString();
}

CDataManager* DefManager(const CRZBusObjDef* pDef)
{
    // A definition without a project is served by the manager that InitInstance gives when called
    // without a name.
    const CString strProject = DefProject(pDef);
    return strProject.IsEmpty() ? CDataManager::InitInstance() : CDataManager::InitInstance(strProject.GetString());
}

void AddResult(const CString& strLine)
{
    if (CBowrightApp* pApp = CBowrightApp::GetApp())
        pApp->AddResultLine(strLine, 0);
}

void SetStatus(const CString& strText)
{
    if (CBowrightApp* pApp = CBowrightApp::GetApp())
        pApp->SetStatusText(strText);
}

CString ResultText(int nResult)
{
    return DllLoadString(nResult == 0 ? IDS_RESULT_SUCCEEDED : IDS_RESULT_FAILED);
}

// The browser's node of the project refreshes itself.
void RefreshProject(const CString& strProject)
{
    CBowrightApp* pApp = CBowrightApp::GetApp();
    if (CMainFrame* pFrame = pApp != nullptr ? pApp->GetMainFrame() : nullptr)
        pFrame->RefreshProjectNode(strProject);
}

} // namespace

IMPLEMENT_DYNCREATE(CBowrightView, CFormView)

BEGIN_MESSAGE_MAP(CBowrightView, CFormView)
    ON_COMMAND(ID_FILE_CLOSE, OnCloseEditor)
    ON_COMMAND(ID_BR_SAVE_TO_PROJECT, OnSaveToProjectCommand)
    ON_COMMAND(ID_BR_SAVE_FILE, OnSaveCommand)
    ON_COMMAND(ID_BR_SAVE_AS_FILE, OnSaveAsFileCommand)
    ON_COMMAND(ID_BR_SAVE_AS, OnSaveAsCommand)
    ON_COMMAND(ID_BR_EXPORT, OnExportSelected)
    ON_COMMAND(ID_BR_SAVE_CURRENT, OnSaveCurrent)
    ON_COMMAND(ID_BR_SAVE_AS_CURRENT, OnSaveAsCurrent)
    ON_COMMAND(ID_BR_SAVE_ALL_VIEWS, OnSaveAllViews)
    ON_UPDATE_COMMAND_UI(ID_BR_SAVE_TO_PROJECT, OnUpdateNeedsEditor)
    ON_UPDATE_COMMAND_UI(ID_BR_SAVE_AS, OnUpdateNeedsEditor)
    ON_UPDATE_COMMAND_UI(ID_BR_SAVE_ALL_VIEWS, OnUpdateNeedsEditor)
    ON_MESSAGE(kDeleteMessage, OnDeleteMessage)
END_MESSAGE_MAP()

CBowrightView::CBowrightView() : CBowrightView(IDD_BR_EMPTY_VIEW) {}

CBowrightView::CBowrightView(UINT nIDTemplate) : CFormView(nIDTemplate)
{
    // Looked up once, so a view made before the main frame exists keeps a null pointer.
    if (CBowrightApp* pApp = CBowrightApp::GetApp())
        m_pMainFrame = pApp->GetMainFrame();
}

CBowrightView::~CBowrightView() = default;

CBowrightDoc* CBowrightView::GetDocument() const
{
    // An attached document takes precedence over the framework's own, so a view that only carries
    // out commands can act for an editor it was not created with.
    return m_pEditorDoc != nullptr ? m_pEditorDoc : dynamic_cast<CBowrightDoc*>(m_pDocument);
}

void CBowrightView::AttachEditor(CBowrightDoc* pDoc, CFrameWnd* pFrame)
{
    // Both pointers are only borrowed; the view frees neither of them.
    m_pEditorDoc = pDoc;
    m_pEditorFrame = pFrame;
}

CFrameWnd* CBowrightView::EditorFrame() const
{
    return m_pEditorFrame != nullptr ? m_pEditorFrame : GetParentFrame();
}

CRZBusObjDef* CBowrightView::GetDefinition() const
{
    CBowrightDoc* pDoc = GetDocument();
    return pDoc != nullptr ? pDoc->GetDefinition() : nullptr;
}

void CBowrightView::OnInitialUpdate()
{
    CFormView::OnInitialUpdate();
    // The name is taken as it is at the first update; a later rename of the definition does not
    // reach this member.
    if (CRZBusObjDef* pDef = GetDefinition())
        m_strDefinitionName = pDef->name(static_cast<unsigned short>(0));
}

void CBowrightView::WriteGridToFile(const CString& /*strPath*/) {}

void CBowrightView::AttachDefinition(CRZBusObjDef* /*pDef*/) {}

void CBowrightView::OnCloseEditor()
{
    if (auto* pFrame = dynamic_cast<CChildFrame*>(EditorFrame()))
        pFrame->CloseWithPrompt(false, CChildFrame::kYes, true);
}

bool CBowrightView::OnSaveToProject()
{
    CRZBusObjDef* pDef = GetDefinition();
    CBowrightApp* pApp = CBowrightApp::GetApp();
    // The function is tested as well, because calling an empty one would fail; UseDocumentLibrary
    // fills it in.
    if (pDef == nullptr || pApp == nullptr || !pApp->GetEditorDocuments().saveToProject)
        return false;
    srvlink2::CPointerArray modified;
    // Collected before the save, while the changed definitions still count as modified; the list
    // is used afterwards to clear their marks.
    pDef->GetModifiedDependentBOs(modified);
    const char* pszProject = pDef->GetParentProject();
    const bool bSaved = pApp->GetEditorDocuments().saveToProject(pDef, pszProject != nullptr ? pszProject : "");
    if (bSaved) {
        // Dropped before the marks are cleared, the same order as in SaveEditor, because a
        // definition on a pending path still shows as modified.
        DropPendingPathsOwnedBy(pDef);
        for (INT_PTR i = 0; i < modified.GetSize(); ++i) {
            // Definitions contained in the saved one are stored with it. If A contains a changed B
            // that has its own editor, saving A also clears the mark on B's editor.
            auto* pSaved = static_cast<CRZBusObjDef*>(modified[i]);
            pSaved->MakeSaved();
            if (CBowrightDoc* pShown = pApp->FindDocument(pSaved))
                pShown->SetModifiedFlag(FALSE);
        }
        if (CBowrightDoc* pDoc = GetDocument())
            pDoc->SetModifiedFlag(FALSE);
    }
    // Done after a failed save too, so the views show the state the attempt left behind.
    if (CBowrightDoc* pDoc = GetDocument())
        pDoc->RefreshViews();
    return bSaved;
}

int CBowrightView::OnSave()
{
    CRZBusObjDef* pDef = GetDefinition();
    CBowrightDoc* pDoc = GetDocument();
    if (pDef == nullptr || pDoc == nullptr)
        return kCancelled;
    const bool bHadLocation = !pDef->GetLocation().IsEmpty();
    bool bCopied = false;
    int nResult = 0;
    // The file written: this definition's, or a copy's made under the
    // file's name (this definition then keeps none).
    CString strSavedTo;
    // With a known location the file is rewritten without a dialog. Otherwise SaveAsFile asks for
    // one, which can end in a copy under another name.
    if (bHadLocation) {
        srvlink2::CPointerArray modified;
        pDef->GetModifiedDependentBOs(modified);
        srvlink2::CPointerArray one;
        one.Add(pDef);
        CBOImpExp engine;
        nResult = engine.Export(one, pDef->GetLocation(), kSaveMode);
        if (nResult == 0) {
            DropPendingPathsOwnedBy(pDef);
            // Written: what it holds is saved, and the mark goes.
            MarkSavedAndRefresh(modified);
            pDoc->SetModifiedFlag(FALSE);
        }
        pDoc->RefreshViews();
        AddResult(BrText(IDS_BR_FILE_SAVE_RESULT, ResultText(nResult), DefName(pDef)));
    } else {
        // SaveAsFile leaves the copy's document here as a second result. It is cleared first, so a
        // document from an earlier save is not taken for a new copy.
        m_pCopyDocument = nullptr;
        nResult = SaveAsFile(kSaveMode);
        if (m_pCopyDocument != nullptr) {
            // Saving "Order" as Order2.txt with the rename box ticked opens "Order2" as the copy.
            // The status line must then name the copy's file, because "Order" itself was not given
            // that location.
            if (CRZBusObjDef* pCopy = m_pCopyDocument->GetDefinition())
                strSavedTo = pCopy->GetLocation();
            m_pCopyDocument = nullptr;
            bCopied = true;
            RefreshProject(DefProject(pDef));
        }
    }
    if (nResult == 0) {
        SetStatus(BrText(IDS_SAVED_TO_LOCATION, bCopied ? strSavedTo : pDef->GetLocation()));
    } else {
        SetStatus(DllLoadString(IDS_SAVE_TO_PROJECT_FAILED));
        // After a failed or cancelled first save the definition has no location, so the next save
        // asks for a file again.
        if (!bHadLocation)
            pDef->SetLocation(CString());
    }
    // Comes last because it destroys the frame and this view; only the local result is used after
    // it.
    if (bCopied)
        ReplaceByCopy();
    return nResult;
}

int CBowrightView::SaveAsFile(int nMode, bool bReplace)
{
    CRZBusObjDef* pDef = GetDefinition();
    if (pDef == nullptr)
        return kCancelled;
    const bool bFileCommand = bReplace;
    CRZBusObjDef* pWritten = nullptr;
    // m_bCopyOnRename decides what a different file name means: a lasting copy under that name, or
    // a name used only while the file is written.
    const int nResult = ExportToFile(pDef, m_bCopyOnRename, nMode, &pWritten);
    CBowrightDoc* pDoc = GetDocument();
    CBowrightApp* pApp = CBowrightApp::GetApp();
    // pWritten is null after a cancel and equals pDef when no copy was made, so only a different
    // definition counts as one.
    const bool bCopy = pWritten != nullptr && pWritten != pDef;
    if (bCopy && pApp != nullptr) {
        // The copy is opened even if the export failed, since it already exists in the data
        // manager by then. From here on pDoc is the copy's document and the source's flag is left
        // alone.
        m_pCopyDocument = pApp->OpenDefinition(pWritten);
        pDoc = m_pCopyDocument;
    }
    if (nResult == 0 && pDoc != nullptr) {
        // A save (not a plain export) leaves what it wrote saved.
        if (nMode == kSaveMode) {
            srvlink2::CPointerArray written;
            (bCopy ? pWritten : pDef)->GetModifiedDependentBOs(written);
            MarkSavedAndRefresh(written);
        }
        pDoc->SetModifiedFlag(FALSE);
        pDoc->RefreshViews();
    }
    if (bCopy && bFileCommand) {
        // The project is read and the member cleared before ReplaceByCopy, which destroys this
        // view; the call after it uses only the local string.
        const CString strProject = DefProject(pWritten);
        m_pCopyDocument = nullptr;
        ReplaceByCopy();
        RefreshProject(strProject);
    }
    return nResult;
}

void CBowrightView::ReplaceByCopy()
{
    // The window (and this view with it) goes first: a source never stored
    // is deleted by the discard, and the views must not see it go.
    CRZBusObjDef* pDef = GetDefinition();
    // The definition is fetched while the view still has its document. Its pending paths go before
    // the discard, which may delete the definition they belong to.
    if (pDef != nullptr)
        DropPendingPathsOwnedBy(pDef);
    if (CFrameWnd* pFrame = EditorFrame())
        pFrame->DestroyWindow();
    CChildFrame::DiscardChanges(pDef, false);
}

void CBowrightView::OnExportSelected()
{
    // Switched off for this one export, so a different file name does not create a copy in the
    // project, then switched on again for the save commands.
    m_bCopyOnRename = false;
    SaveAsFile(kExportMode);
    m_bCopyOnRename = true;
}

int CBowrightView::ExportToFile(CRZBusObjDef* pDef, bool bRename, int nMode, CRZBusObjDef** ppWritten)
{
    // Cleared at once, so a caller that gets kCancelled also finds no written definition.
    if (ppWritten != nullptr)
        *ppWritten = nullptr;
    if (pDef == nullptr)
        return kCancelled;
    const CString strName = DefName(pDef);
    CBowrightApp* pApp = CBowrightApp::GetApp();
    // The first FALSE makes it a save dialog. It proposes the definition's name with the extension
    // txt.
    CDlgImportFile dialog(FALSE, "txt", strName, kExportFlags, DllLoadString(IDS_BR_EXPORT_FILTER),
                          pApp != nullptr ? pApp->GetMainWnd() : nullptr, FALSE);
    dialog.m_bRename = bRename ? TRUE : FALSE;
    if (dialog.DoModal() != IDOK)
        return kCancelled;
    const CString strTitle = dialog.GetFileTitle();
    const CString strPath = dialog.GetPathName();
    CRZBusObjDef* pWritten = pDef;
    bool bRenamedForWrite = false;
    // The title is the file name without folder and extension: for "Order", choosing Order2.txt
    // gives "Order2". Only with the box ticked and the names different is a copy or a temporary
    // name used; otherwise the definition is written under its own name.
    if (dialog.m_nRename == BST_CHECKED && strTitle != strName) {
        if (bRename) {
            CRZBusObjDef* pCopy = DefManager(pDef)->GetBO(strTitle, 1, 1);
            if (pCopy == nullptr)
                return kCancelled;
            // If the name leads back to the same definition, it is written as it stands; copying
            // it onto itself is avoided.
            if (pCopy != pDef) {
                pCopy->Copy(pDef);
                pWritten = pCopy;
            }
        } else {
            // Written under the file's name; the definition keeps its own.
            pDef->SetName(strTitle);
            bRenamedForWrite = true;
        }
    }
    // A schema export writes the message broker's files beside it when the
    // dialog asks for them, with the broker's export properties as the
    // profile dialog left them.
    pWritten->SetTornixProperties(BrokerExportProperties());
    pWritten->SetTornixFlag(dialog.m_nBrokerFiles != 0);
    srvlink2::CPointerArray one;
    one.Add(pWritten);
    CBOImpExp engine;
    const int nResult = engine.Export(one, strPath, nMode);
    // The name is put back whether or not the export succeeded, and before the result line below
    // reads it.
    if (bRenamedForWrite)
        pDef->SetName(strName);
    // Only the definition that was written learns the path. When that is a copy, the source keeps
    // the location it had.
    if (nResult == 0)
        pWritten->SetLocation(strPath);
    AddResult(BrText(IDS_BR_FILE_SAVE_RESULT, ResultText(nResult), DefName(pWritten)));
    // Set after a failed export as well, so the caller learns of a copy that was made before the
    // write.
    if (ppWritten != nullptr)
        *ppWritten = pWritten;
    return nResult;
}

CRZBusObjDef* CBowrightView::AskNameForCopy(CRZBusObjDef* pDef)
{
    if (pDef == nullptr)
        return nullptr;
    CBowrightApp* pApp = CBowrightApp::GetApp();
    const CString strProject = DefProject(pDef);
    CDlgBOName dialog(pApp != nullptr ? pApp->GetMainWnd() : nullptr, strProject, false);
    if (dialog.DoModal() != IDOK)
        return nullptr;
    CDataManager* pManager = DefManager(pDef);
    CRZBusObjDef* pCopy = pManager->GetBO(dialog.m_strName, 1, 1);
    // Entering the definition's own name leads back to the same object, which is refused: clearing
    // its attributes below would destroy the source.
    if (pCopy == nullptr || pCopy == pDef)
        return nullptr;
    // The name may belong to a definition that already has attributes. The array holds plain
    // pointers, so each attribute is deleted before RemoveAll drops them, and the copy starts from
    // an empty list.
    if (srvlink2::CBODefAttrArray* pAttrs = pCopy->GetAttrs(0)) {
        for (INT_PTR i = 0; i < pAttrs->GetSize(); ++i)
            delete pAttrs->GetAt(i);
        pAttrs->RemoveAll();
    }
    pCopy->Copy(pDef);
    // An empty entry leaves the text that came with the copy.
    if (!dialog.m_strAppInfo.IsEmpty())
        pCopy->SetAppInfo(dialog.m_strAppInfo);
    if (!SaveToProject(pCopy, strProject, 1)) {
        // No copy is left behind.
        pManager->DeleteBO(dialog.m_strName, 0);
        return nullptr;
    }
    RefreshProject(strProject);
    return pCopy;
}

void CBowrightView::OnSaveAs()
{
    CRZBusObjDef* pDef = GetDefinition();
    CRZBusObjDef* pCopy = AskNameForCopy(pDef);
    CBowrightApp* pApp = CBowrightApp::GetApp();
    // Also covers a missing source: AskNameForCopy gives null for a null definition, so pDef can
    // be used below without a test.
    if (pCopy == nullptr || pApp == nullptr)
        return;
    if (pDef->IsModified())
        pCopy->MakeModified();
    // Paths that name the source are turned to the copy before ReplaceByCopy drops those the
    // source still owns; in the other order they would be lost.
    ReplaceInPendingPaths(pDef, pCopy);
    pApp->OpenDefinition(pCopy);
    ReplaceByCopy();
}

void CBowrightView::EndPrintPreview()
{
    // The window layer shows the preview as a modal print preview dialog.
    QWidget* pModal = QApplication::activeModalWidget();
    // Only a print preview is closed. Any other modal dialog stays open, and with none active the
    // cast gives null.
    if (auto* pPreview = qobject_cast<QDialog*>(pModal);
        pPreview != nullptr && pPreview->inherits("QPrintPreviewDialog"))
        pPreview->reject();
}

void CBowrightView::OnSaveCurrent()
{
    // Connected: into the project; otherwise the local project's file save.
    CBowrightApp* pApp = CBowrightApp::GetApp();
    if (pApp != nullptr && pApp->IsConnected()) {
        // Posted, so the project save runs after this handler has returned, while the file save
        // below is sent and finished before it returns. During OnSaveAllViews the project saves
        // therefore queue up and run after its loop.
        EditorFrame()->PostMessage(WM_COMMAND, ID_BR_SAVE_TO_PROJECT, 0);
        return;
    }
    EditorFrame()->SendMessage(WM_COMMAND, ID_BR_SAVE_FILE, 0);
}

void CBowrightView::OnSaveAsCurrent()
{
    CBowrightApp* pApp = CBowrightApp::GetApp();
    // Posted because either save-as can end by destroying the frame and this view, which must not
    // happen while this handler is still running in them.
    EditorFrame()->PostMessage(WM_COMMAND, pApp != nullptr && pApp->IsConnected() ? ID_BR_SAVE_AS : ID_BR_SAVE_AS_FILE,
                               0);
}

void CBowrightView::OnSaveAllViews()
{
    CBowrightApp* pApp = CBowrightApp::GetApp();
    if (pApp == nullptr)
        return;
    // Each editor chooses project or file for itself in OnSaveCurrent. The loop runs over a list
    // taken beforehand, not over the template's live one.
    for (CBowrightDoc* pDoc : pApp->GetOpenDocuments())
        if (CView* pView = pDoc->GetFirstView())
            if (CFrameWnd* pFrame = pView->GetParentFrame())
                pFrame->SendMessage(WM_COMMAND, ID_BR_SAVE_CURRENT, 0);
}

void CBowrightView::OnUpdateNeedsEditor(CCmdUI* pCmdUI)
{
    CBowrightApp* pApp = CBowrightApp::GetApp();
    pCmdUI->Enable(pApp != nullptr && pApp->IsAnyEditorVisible());
}

LRESULT CBowrightView::OnDeleteMessage(WPARAM wParam, LPARAM lParam)
{
    const auto* pszName = reinterpret_cast<const char*>(lParam);
    if (pszName == nullptr)
        return 0;
    // Reads at most wParam characters and stops at a terminator before that: a length of 20 with
    // "Order" gives five characters, and a length of 5 needs no terminator.
    const CString strName(pszName, static_cast<int>(::strnlen(pszName, wParam)));
    CRZBusObjDef* pDef = GetDefinition();
    if (pDef != nullptr && strName == pDef->name(static_cast<unsigned short>(0))) {
        // The editor goes without a save prompt, since its definition has been deleted. The view
        // goes with the frame, so nothing of it is used afterwards.
        if (CFrameWnd* pFrame = EditorFrame())
            pFrame->DestroyWindow();
    }
    return 0;
}

} // namespace bowright
