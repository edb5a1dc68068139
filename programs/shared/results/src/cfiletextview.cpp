/*
 * Fills a child edit with a file's whole text. OnCreate makes the pane, OnSize keeps it over the
 * client area, and OnInitialUpdate passes the document's path to ShowFile. The pane holds the only
 * copy of the text, so GetText reads it back from there.
 */
#include <resultsview/cfiletextview.h>

#include <afx/cdocument.h>
#include <afx/crect.h>
#include <afx/winmsg.h>
#include <afx/winstyles.h>
#include <win/usertempfile.h>

#include <fstream>
#include <sstream>

IMPLEMENT_DYNAMIC(CFileTextView, CView)

BEGIN_MESSAGE_MAP(CFileTextView, CView)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CFileTextView::CFileTextView() = default;

// Defaulted here, where CUserTempFile is a complete type, as unique_ptr's deleter needs.
CFileTextView::~CFileTextView() = default;

int CFileTextView::OnCreate(LPCREATESTRUCT lpCreateStruct)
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

void CFileTextView::OnSize(UINT /*nType*/, int cx, int cy)
{
    // A size message can come while the pane is still unmade.
    if (m_text.GetSafeHwnd() != nullptr)
        m_text.MoveWindow(0, 0, cx, cy);
}

void CFileTextView::OnDestroy()
{
    m_pTempFile.reset();
    CView::OnDestroy();
}

void CFileTextView::OnDraw(CDC* /*pDC*/) {}

void CFileTextView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    if (CDocument* pDoc = GetDocument())
        ShowFile(pDoc->GetPathName().GetString());
}

bool CFileTextView::ShowFile(const std::string& strPath)
{
    std::ifstream in(strPath, std::ios::binary);
    std::ostringstream text;
    if (in)
        text << in.rdbuf();
    // A file that did not open has failbit without eofbit and counts as unread; an empty one
    // leaves the stream good, so it shows nothing and still returns true.
    const bool bRead = in.good() || in.eof();
    m_text.SetWindowText(bRead ? text.str().c_str() : "");
    return bRead && !strPath.empty();
}

void CFileTextView::AdoptTempFile(std::unique_ptr<CUserTempFile> pFile)
{
    // A file adopted earlier is destroyed here.
    m_pTempFile = std::move(pFile);
}

CString CFileTextView::GetText() const
{
    CString strText;
    m_text.GetWindowText(strText);
    return strText;
}
