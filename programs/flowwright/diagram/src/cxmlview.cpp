#include <flowwrightdiagram/cflowwrightdiagramhost.h>
#include <flowwrightdiagram/cxmlview.h>

#include <afx/cdocument.h>
#include <afx/cframewnd.h>
#include <afx/crect.h>
#include <afx/winmsg.h>
#include <afx/winstyles.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace flowwright {

CXMLTempFile::~CXMLTempFile()
{
    Remove();
}

void CXMLTempFile::Remove()
{
    if (!m_strPath.empty())
        ::unlink(m_strPath.c_str());
    if (!m_strFolder.empty())
        ::rmdir(m_strFolder.c_str());
    m_strPath.clear();
    m_strFolder.clear();
}

bool CXMLTempFile::Create(const CString& strFileName, const CString& strText)
{
    Remove();
    const std::string name = strFileName.GetString();
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
        return false;
    const char* pszTmp = std::getenv("TMPDIR");
    std::string pattern = std::string(pszTmp != nullptr && *pszTmp != '\0' ? pszTmp : "/tmp") + "/flowwright-XXXXXX";
    std::vector<char> folder(pattern.begin(), pattern.end());
    folder.push_back('\0');
    // mkdtemp makes the folder with mode 0700 under a name no one else has.
    if (::mkdtemp(folder.data()) == nullptr)
        return false;
    m_strFolder = folder.data();
    const std::string path = m_strFolder + "/" + name;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        Remove();
        return false;
    }
    m_strPath = path;
    const char* p = strText.GetString();
    size_t nLeft = static_cast<size_t>(strText.GetLength());
    bool bWritten = true;
    while (nLeft > 0) {
        const ssize_t n = ::write(fd, p, nLeft);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            bWritten = false;
            break;
        }
        p += n;
        nLeft -= static_cast<size_t>(n);
    }
    if (::close(fd) != 0)
        bWritten = false;
    if (!bWritten)
        Remove();
    return bWritten;
}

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

void CXMLView::AdoptTempFile(std::unique_ptr<CXMLTempFile> pFile)
{
    m_pTempFile = std::move(pFile);
}

} // namespace flowwright
