/*
 * Ties a scenario diagram's model to MFC's document and view classes. Attach gives the document
 * ownership of the model, along with the path under which the application knows it; a view takes
 * the model from the document in OnInitialUpdate, so Attach has to run first. Saving, tree
 * selection and the lookup of the server's diagram go through CScnEditApp. On destruction the
 * views drop the model before it goes back to the application.
 */
#include "flowconvertapp_p.h"
#include "flowconvertres.h"

#include <flowconvertapp/cmainframe.h>
#include <flowconvertapp/cscneditapp.h>
#include <flowconvertapp/cscneditcontroller.h>
#include <flowconvertapp/cscneditdoc.h>

#include <diagramkit/odcontroller.h>

#include <afx/crect.h>
#include <afx/winmsg.h>
#include <afx/winstyles.h>

namespace flowconvert {

IMPLEMENT_DYNCREATE(CScnEditDoc, CDocument)

CScnEditDoc::CScnEditDoc() = default;

CScnEditDoc::~CScnEditDoc()
{
    // The views let go of the model before it goes.
    CScnEditApp* pApp = CScnEditApp::GetApp();
    CMainFrame* pFrame = pApp != nullptr ? pApp->GetMainFrame() : nullptr;
    for (POSITION pos = GetFirstViewPosition(); pos != nullptr;)
        if (auto* pView = dynamic_cast<CScnEditView*>(GetNextView(pos))) {
            // The node-property dialog keeps nothing of the model.
            if (pFrame != nullptr)
                pFrame->GetNodeProperty().ForgetController(dynamic_cast<CScnEditController*>(pView->GetController()));
            pView->SetModel(nullptr);
        }
    if (m_pModel != nullptr) {
        // The back pointer is cleared while m_pModel still holds the model, since the move below
        // leaves it null. Without an application object the model is deleted with the document.
        m_pModel->SetIDDocument(nullptr);
        if (CScnEditApp* pApp = CScnEditApp::GetApp())
            pApp->ReturnModel(m_strPath, std::move(m_pModel));
    }
}

void CScnEditDoc::Attach(std::unique_ptr<CScnEditModel> pModel, const CString& strScenario, const CString& strPath)
{
    m_pModel = std::move(pModel);
    m_strScenario = strScenario;
    // GetServerDiagram and the destructor pass this path to the application, so it must be the one
    // the application knows the diagram by.
    m_strPath = strPath;
    if (m_pModel != nullptr)
        m_pModel->SetIDDocument(this);
}

IScnServerDiagram* CScnEditDoc::GetServerDiagram()
{
    CScnEditApp* pApp = CScnEditApp::GetApp();
    return pApp != nullptr ? pApp->FindEditingMirror(m_strPath) : nullptr;
}

bool CScnEditDoc::SelectComponent(long nUID)
{
    CODComponent* pComponent = m_pModel != nullptr ? m_pModel->FindByID(static_cast<DWORD>(nUID)) : nullptr;
    // An unknown ID returns here, before any view's selection is cleared.
    if (pComponent == nullptr)
        return false;
    for (POSITION pos = GetFirstViewPosition(); pos != nullptr;)
        if (auto* pView = dynamic_cast<CScnEditView*>(GetNextView(pos)))
            if (CODController* pController = pView->GetController()) {
                pController->ClearSelection();
                pController->Select(pComponent);
            }
    return true;
}

void CScnEditDoc::SetTitle(LPCTSTR lpszTitle)
{
    m_strBaseTitle = lpszTitle != nullptr ? lpszTitle : "";
    // The base title is kept without the read-only suffix, so setting it again does not add the
    // suffix twice. The suffix depends on the model attached at the time of the call.
    CString strTitle = m_strBaseTitle;
    if (m_pModel != nullptr && m_pModel->IsReadOnly())
        strTitle += kAppResources.LoadString(IDS_READ_ONLY_TITLE);
    CDocument::SetTitle(strTitle);
}

IMPLEMENT_DYNCREATE(CScnEditView, CODViewport)

CScnEditView::CScnEditView() = default;

CScnEditView::~CScnEditView() = default;

void CScnEditView::OnInitialUpdate()
{
    // The model is set before the base class runs its first update, so that update already finds
    // it.
    if (auto* pDoc = dynamic_cast<CScnEditDoc*>(GetDocument()))
        SetModel(pDoc->GetModel(), FALSE);
    CODViewport::OnInitialUpdate();
}

// MFC offers a command to the active view before its document, so Save is handled here and not by
// CDocument's own file saving.
BEGIN_MESSAGE_MAP(CScnEditView, CODViewport)
    ON_COMMAND(ID_FILE_SAVE, OnFileSave)
END_MESSAGE_MAP()

void CScnEditView::OnFileSave()
{
    auto* pDoc = dynamic_cast<CScnEditDoc*>(GetDocument());
    CScnEditApp* pApp = CScnEditApp::GetApp();
    if (pDoc != nullptr && pApp != nullptr)
        pApp->SaveDiagram(*pDoc);
}

CODController* CScnEditView::CreateController()
{
    return new CScnEditController(this);
}

void CScnEditView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    CODViewport::OnActivateView(bActivate, pActivateView, pDeactiveView);
    auto* pDoc = dynamic_cast<CScnEditDoc*>(GetDocument());
    // MFC calls this on deactivation too; only the view becoming active moves the tree's
    // selection.
    if (bActivate && pDoc != nullptr)
        if (CScnEditApp* pApp = CScnEditApp::GetApp())
            pApp->SelectTreeItem(pDoc->GetDiagramPath());
}

IMPLEMENT_DYNCREATE(CXMLDoc, CDocument)

CXMLDoc::CXMLDoc() = default;

CXMLDoc::~CXMLDoc() = default;

BOOL CXMLDoc::OnOpenDocument(LPCTSTR /*lpszPathName*/)
{
    // Success without calling the base class keeps MFC from opening the path as a file and
    // serializing it, while the frame and view are still created.
    return TRUE;
}

IMPLEMENT_DYNCREATE(CXMLView, CFileTextView)

CXMLView::CXMLView() = default;

CXMLView::~CXMLView() = default;

} // namespace flowconvert
