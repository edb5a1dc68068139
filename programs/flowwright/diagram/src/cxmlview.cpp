#include <flowwrightdiagram/cflowwrightdiagramhost.h>
#include <flowwrightdiagram/cxmlview.h>

#include <afx/cdocument.h>
#include <afx/cframewnd.h>
#include <afx/crect.h>
#include <afx/winmsg.h>
#include <afx/winstyles.h>
#include <win/usertempfile.h>

#include <fstream>
#include <sstream>

namespace flowwright {

IMPLEMENT_DYNCREATE(CXMLView, CView)

BEGIN_MESSAGE_MAP(CXMLView, CView)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CXMLView::CXMLView() = default;

CXMLView::~CXMLView() = default;

int CXMLView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // The view joins its document (the creation context's) first.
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

void CXMLView::OnDestroy()
{
    m_pTempFile.reset();
    CView::OnDestroy();
}

void CXMLView::OnDraw(CDC* /*pDC*/) {}

void CXMLView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    if (CDocument* pDoc = GetDocument())
        ShowFile(pDoc->GetPathName().GetString());
}

void CXMLView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    if (CFlowwrightDiagramHost* pHost = GetFlowwrightDiagramHost())
        pHost->SetHelpWindow(bActivate ? static_cast<CWnd*>(GetParentFrame()) : nullptr, 0);
    CView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

bool CXMLView::ShowFile(const std::string& strPath)
{
    std::ifstream in(strPath, std::ios::binary);
    std::ostringstream text;
    if (in)
        text << in.rdbuf();
    const bool bRead = in.good() || in.eof();
    m_text.SetWindowText(bRead ? text.str().c_str() : "");
    return bRead && !strPath.empty();
}

void CXMLView::AdoptTempFile(std::unique_ptr<CUserTempFile> pFile)
{
    m_pTempFile = std::move(pFile);
}

} // namespace flowwright
