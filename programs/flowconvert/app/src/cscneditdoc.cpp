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

#include <fstream>
#include <sstream>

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
        m_pModel->SetIDDocument(nullptr);
        if (CScnEditApp* pApp = CScnEditApp::GetApp())
            pApp->ReturnModel(m_strPath, std::move(m_pModel));
    }
}

void CScnEditDoc::Attach(std::unique_ptr<CScnEditModel> pModel, const CString& strScenario, const CString& strPath)
{
    m_pModel = std::move(pModel);
    m_strScenario = strScenario;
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
    if (auto* pDoc = dynamic_cast<CScnEditDoc*>(GetDocument()))
        SetModel(pDoc->GetModel(), FALSE);
    CODViewport::OnInitialUpdate();
}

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
    if (bActivate && pDoc != nullptr)
        if (CScnEditApp* pApp = CScnEditApp::GetApp())
            pApp->SelectTreeItem(pDoc->GetDiagramPath());
}

IMPLEMENT_DYNCREATE(CXMLDoc, CDocument)

CXMLDoc::CXMLDoc() = default;

CXMLDoc::~CXMLDoc() = default;

BOOL CXMLDoc::OnOpenDocument(LPCTSTR /*lpszPathName*/)
{
    return TRUE;
}

IMPLEMENT_DYNCREATE(CXMLView, CView)

BEGIN_MESSAGE_MAP(CXMLView, CView)
    ON_WM_CREATE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CXMLView::CXMLView() = default;

CXMLView::~CXMLView() = default;

int CXMLView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CView::OnCreate(lpCreateStruct) == -1)
        return -1;
    const DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOHSCROLL |
                          ES_AUTOVSCROLL | ES_READONLY | ES_NOHIDESEL;
    CRect rect;
    GetClientRect(&rect);
    if (!m_text.Create(dwStyle, rect, this, kTextId))
        return -1;
    m_text.SetReadOnly(TRUE);
    return 0;
}

void CXMLView::OnSize(UINT /*nType*/, int cx, int cy)
{
    if (m_text.GetSafeHwnd() != nullptr)
        m_text.MoveWindow(0, 0, cx, cy);
}

void CXMLView::OnDraw(CDC* /*pDC*/) {}

void CXMLView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    if (CDocument* pDoc = GetDocument())
        ShowFile(pDoc->GetPathName());
}

bool CXMLView::ShowFile(const CString& strPath)
{
    std::ifstream in(strPath.GetString(), std::ios::binary);
    std::ostringstream text;
    if (in)
        text << in.rdbuf();
    const bool bRead = static_cast<bool>(in) || in.eof();
    m_text.SetWindowText(bRead ? text.str().c_str() : "");
    return bRead && !strPath.IsEmpty();
}

CString CXMLView::GetText() const
{
    CString strText;
    m_text.GetWindowText(strText);
    return strText;
}

} // namespace flowconvert
