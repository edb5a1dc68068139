// The help viewer, its topic map and the authoring of topics.
#include <qvcommon2/qvcommon2.h>
#include <qvcommon2/qvhelp.h>

#include "qvcommon2res.h"

#include <afx/carchive.h>
#include <afx/contexthelp.h>
#include <afx/cfile.h>
#include <afx/cdataexchange.h>
#include <afx/cfiledialog.h>
#include <afx/cmemfile.h>
#include <afx/cpropertysheet.h>
#include <afx/ctabctrl.h>
#include <afx/msgbox.h>
#include <gridkit/cgridwnd.h>
#include <utils/afxmessageboxf.h>
#include <utils/utilfunc.h>
#include <win/locale.h>
#include <win/process.h>

#include <QApplication>
#include <QBuffer>
#include <QPixmap>
#include <QSaveFile>
#include <QWidget>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

// The class name and schema number 1 go into the stored map with the objects, and ReadObject
// checks them against the class. A change to the fields in Serialize changes the format of maps
// already written.
IMPLEMENT_SERIAL(HTopic, CObject, 1)

HTopic::HTopic() = default;

// The topic owns its picture, which FindTopic allocates; deleting a null pointer is harmless when
// none was taken.
HTopic::~HTopic()
{
    delete m_pImage;
}

// Both branches must list the same fields in the same order. The picture and m_bNew are not
// stored, so a topic read from the map has no picture until it is authored again.
void HTopic::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_strWindow << m_strTab << m_strSubTopic << m_strFileURL;
    else
        ar >> m_strWindow >> m_strTab >> m_strSubTopic >> m_strFileURL;
}

namespace {

// The path made absolute and canonical as far as it exists (symbolic links
// and ".." resolved), so a prefix test tells whether it lies in a folder.
std::string Canonical(const std::string& path)
{
    std::error_code ec;
    // The weak form accepts a path whose last parts do not exist yet, which pages and pictures
    // about to be created need. An error gives an empty string, which the callers treat as a
    // refusal.
    fs::path p = fs::weakly_canonical(fs::absolute(fs::path(path), ec), ec);
    if (ec)
        return std::string();
    std::string s = p.lexically_normal().string();
    // Trailing separators are dropped because LiesInside expects the separator right after the
    // folder's length; the root "/" is kept.
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

// Both paths must have gone through Canonical, as this compares text only. For the folder /h/help
// the path /h/helper/a is refused, because the character after the prefix is "e" and not "/". The
// folder itself does not count as inside, and an empty folder holds nothing.
bool LiesInside(const std::string& path, const std::string& folder)
{
    return !folder.empty() && path.size() > folder.size() + 1 && path.compare(0, folder.size(), folder) == 0 &&
           path[folder.size()] == '/';
}

bool HasExtension(const std::string& path, std::initializer_list<const char*> extensions)
{
    // Only the path's extension is lowered, so the list passed in must be in lower case and
    // include the dot: ".HTM" matches ".htm".
    std::string ext = fs::path(path).extension().string();
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* e : extensions)
        if (ext == e)
            return true;
    return false;
}

// A folder cut before its last "/": "" when none is left.
CString CutLast(const CString& s)
{
    int n = s.ReverseFind('/');
    return n < 0 ? CString() : s.Left(n);
}

CString CaptionOf(CWnd* pWnd)
{
    CString text;
    if (pWnd != nullptr)
        pWnd->GetWindowText(text);
    return text;
}

// The caption cut before its first "-" and trimmed.
CString CaptionHead(const CString& caption)
{
    // "Report - Sales" becomes "Report"; a caption that starts with "-" becomes empty.
    CString head = caption;
    int n = head.Find('-');
    if (n >= 0)
        head = head.Left(n);
    head.Trim();
    return head;
}

CString TabOfTabControl(CWnd* pWnd)
{
    // Template controls are wrappers; the tab control adds no data, so the
    // wrapper is used as one.
    CTabCtrl* pTab = reinterpret_cast<CTabCtrl*>(pWnd);
    int sel = pTab->GetCurSel();
    if (sel < 0)
        return CString();
    char text[256] = {};
    TCITEM item = {};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    // One less than the zeroed buffer, so the text is terminated even when it fills the whole
    // length allowed.
    item.cchTextMax = 255;
    if (!pTab->GetItem(sel, &item))
        return CString();
    return CString(text);
}

// A tab control is known either by a permanent CTabCtrl wrapper or, when the wrapper is of another
// class, by the Qt widget beneath it.
bool IsTabControl(CWnd* pWnd)
{
    if (dynamic_cast<CTabCtrl*>(CWnd::FromHandlePermanent(pWnd->GetSafeHwnd())) != nullptr)
        return true;
    QWidget* w = pWnd->GetWidget();
    return w != nullptr && w->inherits("QTabWidget");
}

int ShowString(UINT nID, UINT nType)
{
    return AfxMessageBox(QvLoadString(nID), nType);
}

} // namespace

// A value that is no real address, returned by FindTopic while the authoring dialog is the active
// window. It must be compared before a topic is used, and must not be dereferenced or deleted.
HTopic* const QvHelp::kAuthoringMarker = reinterpret_cast<HTopic*>(static_cast<intptr_t>(-1));

QvHelp::QvHelp(LPCTSTR pszAppName, LPCTSTR pszHelpDir, LPCTSTR pszDocDir) : m_strAppName(pszAppName)
{
    // Linux paths are case-sensitive: the folder keeps its case.
    m_strHelpDir = Canonical(pszHelpDir != nullptr ? pszHelpDir : "").c_str();
    // Without a documentation folder the help folder is cut twice: /opt/suite/help becomes /opt,
    // which gives /opt/documentation.
    if (pszDocDir != nullptr && *pszDocDir != '\0')
        m_strDocDir = pszDocDir;
    else
        m_strDocDir = CutLast(CutLast(m_strHelpDir)) + "/documentation";
    Load();
}

QvHelp::~QvHelp()
{
    // The map is written while the topics still exist. The list holds plain pointers, so each
    // topic is deleted here before the list is emptied.
    Flush();
    POSITION pos = m_topics.GetHeadPosition();
    while (pos != nullptr)
        delete m_topics.GetNext(pos);
    m_topics.RemoveAll();
}

// For an application named Viewer this is ViewerHelp.data directly in the help folder.
CString QvHelp::GetMapPath() const
{
    return m_strHelpDir + "/" + m_strAppName + "Help.data";
}

void QvHelp::Load()
{
    std::error_code ec;
    const std::string appDir = std::string(m_strHelpDir) + "/" + std::string(m_strAppName);
    // Creating the images folder also creates the application folder above it, where new pages go.
    // A failure is not reported here; it shows when a page is written.
    if (!fs::exists(appDir, ec))
        fs::create_directories(fs::path(appDir) / "images", ec);

    const std::string path(GetMapPath());
    // A missing or unreadable map leaves the topic list empty and the map read-only, so Flush
    // writes nothing.
    if (!fs::exists(path, ec) || ::access(path.c_str(), R_OK) != 0) {
        m_bReadOnly = TRUE;
        return;
    }
    // A map that can be read but not written is still loaded, so help works while changes stay in
    // memory.
    if (::access(path.c_str(), W_OK) != 0)
        m_bReadOnly = TRUE;

    CFile file;
    CFileException error;
    if (!file.Open(path.c_str(), CFile::modeRead | CFile::shareDenyWrite, &error)) {
        m_bReadOnly = TRUE;
        char text[512] = {};
        error.GetErrorMessage(text, sizeof text);
        AfxMessageBoxF(MB_OK, QvLoadString(IDS_HELP_MAP_OPEN_FAILED), text);
        return;
    }

    // A map read only in part is never written back: that would cut off the
    // topics that could not be read.
    try {
        CArchive ar(&file, CArchive::load, 4096);
        DWORD_PTR count = ar.ReadCount();
        for (DWORD_PTR i = 0; i < count; ++i) {
            // The archive yields the same pointer for a repeated reference. Adding it twice would
            // make the destructor delete the topic twice.
            CObject* pOb = ar.ReadObject(RUNTIME_CLASS(HTopic));
            // A null entry or a second reference to the same topic is no topic.
            if (pOb == nullptr || m_topics.Find(pOb) != nullptr)
                continue;
            m_topics.AddTail(pOb);
        }
        ar.Close();
    } catch (CException* e) {
        e->Delete();
        // Topics read before the failure stay in the list and can still be used for help.
        m_bReadOnly = TRUE;
    }
}

void QvHelp::Flush()
{
    if (m_bReadOnly)
        return;
    const CString path = GetMapPath();
    bool ok = false;
    try {
        // The whole map is built in memory first, so an error while storing the topics happens
        // before the file is touched.
        CMemFile memory;
        {
            CArchive ar(&memory, CArchive::store, 4096);
            ar.WriteCount(m_topics.GetCount());
            POSITION pos = m_topics.GetHeadPosition();
            while (pos != nullptr)
                ar.WriteObject(m_topics.GetNext(pos));
            // The archive buffers its output and must be closed before the length is taken, or the
            // last bytes would be missing.
            ar.Close();
        }
        const auto size = static_cast<qint64>(memory.GetLength());
        // Detach hands the memory block to this function, which must free it; the length has to be
        // read before, while the file still has it.
        BYTE* data = memory.Detach();
        // Written aside and renamed, so a failed write leaves the old map whole.
        QSaveFile out(QString::fromLocal8Bit(static_cast<LPCTSTR>(path)));
        // The chain commits only after every byte has been accepted. If a step fails, the
        // QSaveFile is destroyed uncommitted and its temporary file is discarded.
        ok = out.open(QIODevice::WriteOnly) && out.write(reinterpret_cast<const char*>(data), size) == size &&
             out.commit();
        free(data);
    } catch (CException* e) {
        e->Delete();
        ok = false;
    }
    if (!ok)
        AfxMessageBoxF(MB_OK, QvLoadString(IDS_HELP_MAP_WRITE_FAILED), static_cast<LPCTSTR>(path));
}

// Turns a topic's page into an absolute path, or an empty string when it leaves the help folder or
// is no HTML page. "Viewer\a.html" is accepted with its separator turned round; "../a.html"
// resolves to the parent folder and is refused.
CString QvHelp::ResolvePage(const CString& strPage) const
{
    if (strPage.IsEmpty() || m_strHelpDir.IsEmpty())
        return CString();
    std::string page(strPage);
    for (char& c : page)
        if (c == '\\')
            c = '/';
    // A page is always addressed below the help folder, also when its URL
    // begins with a separator.
    const std::string canonical = Canonical(std::string(m_strHelpDir) + "/" + page);
    if (!LiesInside(canonical, std::string(m_strHelpDir)) || !HasExtension(canonical, {".htm", ".html"}))
        return CString();
    return CString(canonical.c_str());
}

bool QvHelp::OpenPage(const CString& strPath)
{
    // An empty path is how ResolvePage refuses a page, so a refused page does not reach the shell.
    if (strPath.IsEmpty())
        return false;
    HINSTANCE result = ShellExecute(m_hActiveWnd, nullptr, strPath, nullptr, nullptr, SW_SHOWNORMAL);
    // ShellExecute reports success by a value above 32; smaller values are error codes.
    return reinterpret_cast<intptr_t>(result) > 32;
}

bool QvHelp::OpenHelpPage(const CString& strRelative, CString& strTried)
{
    // Set before the attempt and unresolved, so a message can name the page even when ResolvePage
    // refused it. After a chain of attempts it holds the last one.
    strTried = m_strHelpDir + "/" + strRelative;
    return OpenPage(ResolvePage(strRelative));
}

// Walks the child windows depth first and returns the first tab name that is not empty. With
// bProperty the owner's caption head is put in front: the owner "Options - Main" with the tab
// Fonts gives "Options_Fonts". A sheet or tab control without a name is passed over for its next
// sibling.
CString QvHelp::TabSearch(CWnd* pWnd, bool bProperty)
{
    if (pWnd == nullptr)
        return CString();
    for (CWnd* pChild = pWnd->GetWindow(GW_CHILD); pChild != nullptr; pChild = pChild->GetNextWindow()) {
        CString name;
        CString owner;
        // Property sheets are tested before tab controls, because their active page supplies the
        // name directly.
        auto* pSheet = dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(pChild->GetSafeHwnd()));
        if (pSheet != nullptr && pSheet->GetActivePage() != nullptr) {
            name = CaptionOf(pSheet->GetActivePage());
            owner = CaptionOf(pSheet);
        } else if (IsTabControl(pChild)) {
            name = TabOfTabControl(pChild);
            owner = CaptionOf(pChild->GetParent());
        } else {
            name = TabSearch(pChild, bProperty);
            if (!name.IsEmpty())
                return name; // already prefixed by the inner search
        }
        if (!name.IsEmpty())
            return bProperty ? CaptionHead(owner) + "_" + name : name;
    }
    return CString();
}

CString QvHelp::GetTabName(CWnd* pWnd)
{
    return TabSearch(pWnd, false);
}

CString QvHelp::GetTabNameProperty(CWnd* pWnd)
{
    return TabSearch(pWnd, true);
}

HTopic* QvHelp::GetActiveTopic(BOOL bCreate)
{
    return FindTopic(bCreate, KeyKind::Plain);
}

HTopic* QvHelp::GetActiveTopicProperty(BOOL bCreate)
{
    return FindTopic(bCreate, KeyKind::Property);
}

// Finds the topic for the active window by its caption and tab, or by its help identifier in the
// earlier generation. With bCreate it adds a topic when none fits and takes a fresh picture of the
// window, for existing topics too. Returns null when there is no window, and the marker when the
// window is the authoring dialog.
HTopic* QvHelp::FindTopic(BOOL bCreate, KeyKind kind)
{
    // The remembered window may have been closed or hidden since; it is then forgotten and Qt's
    // active window is used.
    if (m_hActiveWnd != nullptr && (!::IsWindow(m_hActiveWnd) || !::IsWindowVisible(m_hActiveWnd)))
        m_hActiveWnd = nullptr;
    HWND hWnd = m_hActiveWnd;
    if (hWnd == nullptr && QApplication::activeWindow() != nullptr)
        hWnd = CWnd::GetHandleOf(QApplication::activeWindow());
    if (hWnd == nullptr)
        return nullptr;
    CWnd* pPermanent = CWnd::FromHandlePermanent(hWnd);
    if (dynamic_cast<CAddHTopic*>(pPermanent) != nullptr)
        return kAuthoringMarker;
    // A window without a wrapper of its own gets one from FromHandle. The class tests use the
    // permanent wrapper, since only that has the real type.
    CWnd* pWnd = pPermanent != nullptr ? pPermanent : CWnd::FromHandle(hWnd);
    if (pWnd == nullptr)
        return nullptr;

    CString window = CaptionOf(pWnd);
    // The adjusted caption goes into the file name of a new page and, outside the earlier
    // generation, is also the key. Topics must be compared in this same form.
    CUtilFunc::FixHelpFileName(window);

    CString tab;
    auto* pSheet = dynamic_cast<CPropertySheet*>(pPermanent);
    if (pSheet != nullptr && pSheet->GetActivePage() != nullptr) {
        tab = CaptionOf(pSheet->GetActivePage());
        if (kind == KeyKind::Property && !tab.IsEmpty())
            tab = CaptionHead(CaptionOf(pSheet)) + "_" + tab;
    }
    // Reached when the window is no property sheet or its active page has no caption; the name is
    // then looked for among the child windows.
    if (tab.IsEmpty())
        tab = kind == KeyKind::Property ? GetTabNameProperty(pWnd) : GetTabName(pWnd);
    CUtilFunc::FixHelpFileName(tab);

    HTopic* pFound = nullptr;
#if SUITE_EARLIER_GENERATION
    // The earlier help finds a window's topic by its context help identifier
    // alone; a topic made by authoring keeps that identifier, so F1 finds it.
    CString strHelpId;
    strHelpId.Format("%d", static_cast<int>(GetWindowContextHelpId(hWnd)));
    for (POSITION pos = m_topics.GetHeadPosition(); pos != nullptr && pFound == nullptr;) {
        auto* pTopic = static_cast<HTopic*>(m_topics.GetNext(pos));
        if (pTopic->m_strWindow.CompareNoCase(strHelpId) == 0)
            pFound = pTopic;
    }
#else
    // The first match in list order wins, so a topic with an empty tab also hides later topics of
    // the same window that name a tab.
    for (POSITION pos = m_topics.GetHeadPosition(); pos != nullptr && pFound == nullptr;) {
        auto* pTopic = static_cast<HTopic*>(m_topics.GetNext(pos));
        if (pTopic->m_strWindow.CompareNoCase(window) != 0)
            continue;
        // An empty tab on either side lets the window alone decide.
        if (tab.IsEmpty() || pTopic->m_strTab.IsEmpty() || pTopic->m_strTab.CompareNoCase(tab) == 0)
            pFound = pTopic;
    }
#endif
    if (!bCreate)
        return pFound;

    if (pFound == nullptr) {
        pFound = new HTopic;
        pFound->m_bNew = TRUE;
#if SUITE_EARLIER_GENERATION
        pFound->m_strWindow = strHelpId;
#else
        pFound->m_strWindow = window;
#endif
        pFound->m_strTab = tab;
        // For the application Viewer, the window Main and the tab Data this gives
        // Viewer/Main_Data.html. The topic joins the list at once, so Author has to take it out
        // again on cancel.
        pFound->m_strFileURL = m_strAppName + "/" + window + "_" + tab + ".html";
        m_topics.AddTail(pFound);
    }

    // The window's picture, taken by the window layer and kept as PNG.
    pWnd->UpdateWindow();
    if (QWidget* widget = pWnd->GetWidget()) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // The old picture is replaced only after the new one has been encoded, so a failed save
        // keeps it.
        if (widget->grab().save(&buffer, "PNG")) {
            delete pFound->m_pImage;
            pFound->m_pImage = new CByteArray;
            pFound->m_pImage->SetSize(png.size());
            std::memcpy(pFound->m_pImage->GetData(), png.constData(), static_cast<size_t>(png.size()));
        }
    }
    return pFound;
}

#if SUITE_EARLIER_GENERATION
// The earlier help tree has a folder per locale: a topic's page names it by
// "%s"; the fallback pages are looked for in it first, then in the root.
void QvHelp::ShowHelp()
{
    const CString strLocale(AfxGetLocaleFolderName().c_str());
    // With the authoring dialog in front this generation shows no help at all.
    HTopic* pTopic = GetActiveTopic(FALSE);
    if (pTopic == kAuthoringMarker)
        return;
    CString tried;
    if (pTopic != nullptr) {
        CString strPage = pTopic->m_strFileURL;
        strPage.Replace("%s", strLocale);
        // The attempts run from left to right and stop at the first page that opens: the topic's
        // page, then the fallback in the locale's folder, then the one in the root.
        if (OpenHelpPage(strPage, tried) || OpenHelpPage(strLocale + "/NoHelpInstalled.html", tried) ||
            OpenHelpPage("NoHelpInstalled.html", tried))
            return;
        AfxMessageBoxF(MB_OK, QvLoadString(IDS_HELP_PAGE_OPEN_FAILED), static_cast<LPCTSTR>(tried));
        return;
    }
    if (OpenHelpPage(strLocale + "/NoHelp.html", tried) || OpenHelpPage("NoHelp.html", tried))
        return;
    ShowString(IDS_HELP_NOT_INSTALLED, MB_OK);
}
#else
void QvHelp::ShowHelp()
{
    constexpr UINT kUsEnglish = 1033;
    CString tried;
    // Topics are looked up only for US English. Other locales go straight to their own general
    // page, and then to the one in the root.
    if (GetUserDefaultLCID() == kUsEnglish) {
        HTopic* pTopic = GetActiveTopic(FALSE);
        if (pTopic == kAuthoringMarker)
            pTopic = nullptr;
        if (pTopic == nullptr) {
            if (!OpenHelpPage("NoHelp.html", tried))
                ShowString(IDS_HELP_NOT_INSTALLED, MB_OK);
            return;
        }
        if (OpenHelpPage(pTopic->m_strFileURL, tried) || OpenHelpPage("NoHelpInstalled.html", tried))
            return;
    } else {
        const CString localized = CString(AfxGetLocaleFolderName().c_str()) + "/NoHelp.html";
        if (OpenHelpPage(localized, tried) || OpenHelpPage("NoHelpInstalled.html", tried))
            return;
    }
    AfxMessageBoxF(MB_OK, QvLoadString(IDS_HELP_PAGE_OPEN_FAILED), static_cast<LPCTSTR>(tried));
}
#endif

void QvHelp::ShowHelpProperty()
{
    CString tried;
    HTopic* pTopic = GetActiveTopicProperty(FALSE);
    if (pTopic == kAuthoringMarker)
        pTopic = nullptr;
    // Since || binds tighter than the conditional, the fallback page belongs to the branch with a
    // topic; without one a single page is tried.
    bool ok = pTopic != nullptr
                  ? OpenHelpPage(pTopic->m_strFileURL, tried) || OpenHelpPage("NoHelpInstalled.html", tried)
                  : OpenHelpPage("NoHelp.html", tried);
    if (!ok)
        ShowString(IDS_HELP_NOT_INSTALLED, MB_OK);
}

void QvHelp::ShowDocumentation()
{
    CString tried;
    // The welcome page must lie in the documentation folder, as help pages in theirs.
    const std::string docDir = Canonical(std::string(m_strDocDir));
    const std::string welcome = Canonical(docDir + "/welcome.html");
    if (LiesInside(welcome, docDir) && OpenPage(welcome.c_str()))
        return;
    const CString localized = CString(AfxGetLocaleFolderName().c_str()) + "/NoHelpInstalled.html";
    if (OpenHelpPage(localized, tried) || OpenHelpPage("NoHelpInstalled.html", tried))
        return;
    ShowString(IDS_HELP_NOT_INSTALLED, MB_OK);
}

void QvHelp::AuthorHelp()
{
    Author(KeyKind::Plain);
}

void QvHelp::AuthorHelpProperty()
{
    Author(KeyKind::Property);
}

void QvHelp::Author(KeyKind kind)
{
    HTopic* pTopic = FindTopic(TRUE, kind);
    if (pTopic == nullptr || pTopic == kAuthoringMarker)
        return;
    INT_PTR result;
    {
        // The block ends the span with the dialog, so the host's resources are current again
        // before the result is handled.
        CQvResourceSpan span;
        CAddHTopic dialog(pTopic, this);
        result = dialog.DoModal();
    }
    // FindTopic has already put a new topic into the list. On cancel it is taken out before it is
    // deleted, since the list would otherwise keep a dangling pointer.
    if (result != IDOK && pTopic->m_bNew) {
        POSITION pos = m_topics.Find(pTopic);
        if (pos != nullptr)
            m_topics.RemoveAt(pos);
        delete pTopic;
        return; // the map is as it was
    }
    // Cleared once the topic is accepted, so that cancelling a later authoring of the same topic
    // does not delete it.
    pTopic->m_bNew = FALSE;
    Flush();
}

// ---- CAddHTopic ----

IMPLEMENT_DYNAMIC(CAddHTopic, CDialog)

BEGIN_MESSAGE_MAP(CAddHTopic, CDialog)
    ON_BN_CLICKED(IDC_HTOPIC_BROWSE, OnBrowse)
    ON_BN_CLICKED(IDC_HTOPIC_ALL, OnAllTopics)
END_MESSAGE_MAP()

CAddHTopic::CAddHTopic(HTopic* pTopic, QvHelp* pHelp, CWnd* pParent)
    : CDialog(IDD_ADDHTOPIC, pParent),
      m_pTopic(pTopic),
      m_pHelp(pHelp)
{}

// The fields are bound to the topic in the map itself, not to a copy: UpdateData(TRUE) changes
// that topic immediately.
void CAddHTopic::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_HTOPIC_CREATEPAGE, m_bCreatePage);
    DDX_Text(pDX, IDC_HTOPIC_FILEURL, m_pTopic->m_strFileURL);
    DDX_Text(pDX, IDC_HTOPIC_TAB, m_pTopic->m_strTab);
    DDX_Text(pDX, IDC_HTOPIC_WINDOW, m_pTopic->m_strWindow);
}

BOOL CAddHTopic::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (CWnd* pEdit = GetDlgItem(IDC_HTOPIC_FILEURL))
        pEdit->SetFocus();
    // FALSE keeps the focus set above; TRUE would let the dialog move it to its first control.
    return FALSE;
}

void CAddHTopic::OnBrowse()
{
    // Edits in the other fields are stored first, because the UpdateData(FALSE) at the end
    // rewrites every field from the members.
    if (!UpdateData(TRUE))
        return;
#if SUITE_EARLIER_GENERATION
    // The earlier dialog starts from the topic's current page.
    const CString current = m_pTopic != nullptr ? m_pTopic->m_strFileURL : CString();
    CFileDialog dialog(TRUE, "*.html", current, OFN_HIDEREADONLY, "HTML Help files | *.html|All Files |*.*||", this);
#else
    CFileDialog dialog(TRUE, "*.html", nullptr, OFN_HIDEREADONLY, "HTML Help files | *.html|All Files |*.*||", this);
#endif
    // lpstrInitialDir only points to the text, so this string must live until DoModal has
    // returned.
    const CString start = m_pHelp->m_strHelpDir;
    dialog.m_ofn.lpstrInitialDir = start;
    if (dialog.DoModal() != IDOK)
        return;
    // The chosen file's path is absolute: it is taken when it lies inside
    // the help folder, by its part below it.
    const std::string chosen = Canonical(std::string(dialog.GetPathName()));
    const std::string helpDir(m_pHelp->m_strHelpDir);
    // The part below the folder starts after its separator: with /opt/help, the file
    // /opt/help/Viewer/a.html gives Viewer/a.html. ResolvePage then also checks the extension.
    const CString page =
        LiesInside(chosen, helpDir) ? m_pHelp->ResolvePage(chosen.substr(helpDir.size() + 1).c_str()) : CString();
    if (page.IsEmpty()) {
        ShowString(IDS_HELP_OUTSIDE_FOLDER, MB_OK | MB_ICONERROR);
        return;
    }
    m_pTopic->m_strFileURL = page.Mid(m_pHelp->m_strHelpDir.GetLength() + 1);
    UpdateData(FALSE);
}

void CAddHTopic::OnAllTopics()
{
    CAllHTopics dialog(&m_pHelp->m_topics, this);
    dialog.DoModal();
}

void CAddHTopic::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // Tested apart from the check below, which would also refuse an empty name but with a message
    // about the folder.
    if (m_pTopic->m_strFileURL.IsEmpty()) {
        ShowString(IDS_HELP_NO_PAGE_NAME, MB_OK | MB_ICONERROR);
        return;
    }
    const CString page = m_pHelp->ResolvePage(m_pTopic->m_strFileURL);
    if (page.IsEmpty()) {
        ShowString(IDS_HELP_OUTSIDE_FOLDER, MB_OK | MB_ICONERROR);
        return;
    }
    // Kept as the canonical path relative to the help folder.
    m_pTopic->m_strFileURL = page.Mid(m_pHelp->m_strHelpDir.GetLength() + 1);
    // The page is written before the map, so a failure keeps the dialog open with the map file
    // unchanged. A page that already exists counts as success.
    if (m_bCreatePage && !WritePage())
        return;
    m_pHelp->Flush();
    EndDialog(IDOK);
}

namespace {

// Creates a file that does not exist yet (never following a link) and writes
// the bytes; EEXIST in errno when the file was there.
bool WriteNewFile(const std::string& path, const char* data, size_t size)
{
    // O_EXCL makes the test for an existing file and its creation one step, so a file that appears
    // in between is not overwritten.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    size_t done = 0;
    while (done < size) {
        ssize_t n = ::write(fd, data + done, size - done);
        // A signal can interrupt the write before any byte is taken; the same part is then written
        // again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // close and unlink may change errno, which the caller examines. The partial file is
            // removed because it would make the next attempt fail with EEXIST.
            int saved = errno;
            ::close(fd);
            ::unlink(path.c_str());
            errno = saved;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    // close can report a write error that surfaced late, so its result decides the success of the
    // whole.
    return ::close(fd) == 0;
}

} // namespace

// Writes a starting page for the topic, with its picture when there is one. It relies on OnOK
// having reduced the URL to a checked path relative to the help folder. Returns false only when
// the page itself could not be written.
bool CAddHTopic::WritePage()
{
    const CString& url = m_pTopic->m_strFileURL;
    const std::string helpDir(m_pHelp->m_strHelpDir);
    const std::string pagePath = helpDir + "/" + std::string(url);

    std::string html =
        "<!DOCTYPE HTML PUBLIC>\n<html><head>\n<title>Dummy Page </title></head>\n<body  TEXT=\"#000000\" "
        "BGCOLOR=\"#FFFFE0\" LINK=\"#0000FF\" VLINK=\"#800080\" ALINK=\"#FF0000\">\n<basefont face = "
        "\"Arial,Helvetica\">\n\n<h2>\n";
    html += std::string(m_pTopic->m_strWindow) + " - " + std::string(m_pTopic->m_strTab);

    std::string picturePath;
    if (m_pTopic->m_pImage != nullptr && m_pTopic->m_pImage->GetSize() > 0) {
        int first = url.Find('/');
        if (first < 0)
            first = url.Find('\\');
        int dot = url.ReverseFind('.');
        // The stem keeps its leading separator: Viewer/Main_Data.html has its first "/" at 6 and
        // its dot at 16, which gives "/Main_Data" and the picture images/Main_Data.png. A URL
        // without a folder gets the separator added.
        CString stem = first < 0 ? "/" + url.Left(dot > 0 ? dot : url.GetLength())
                                 : url.Mid(first, (dot > first ? dot : url.GetLength()) - first);
        const std::string name = "images" + std::string(stem) + ".png";
        const std::string folder = Canonical(helpDir + "/" + std::string(m_pHelp->m_strAppName));
        picturePath = Canonical(folder + "/" + name);
        // A picture path that fails the test is dropped, and the page is written without an image.
        if (!LiesInside(picturePath, helpDir) || !HasExtension(picturePath, {".png"}))
            picturePath.clear();
        else
            html += "\n<br><img src = \"" + name + "\">\n";
    }

    // The notice page lies at the top of the help folder.
    std::string up;
    // One step up for each folder in the URL: Viewer/Main_Data.html has one "/", so the link
    // becomes ../notice.html.
    for (int i = 0; i < url.GetLength(); ++i)
        if (url[i] == '/')
            up += "../";
    html += "\n</h2>\n<p align=\"center\"><i><a href=\"" + up + "notice.html\">Notices and trademarks</a></i></p>";
    html += "\n</body>\n</html>\n";

    if (!WriteNewFile(pagePath, html.data(), html.size())) {
        // errno is read straight after the failed call, before a message box can change it. An
        // existing page is left as it is, and no picture is written for it.
        if (errno == EEXIST) {
            AfxMessageBoxF(MB_OK | MB_ICONINFORMATION, QvLoadString(IDS_HELP_PAGE_EXISTS), pagePath.c_str());
            return true; // the topic still names the page that is there
        }
        AfxMessageBoxF(MB_OK | MB_ICONERROR, QvLoadString(IDS_HELP_MAP_WRITE_FAILED), pagePath.c_str());
        return false;
    }
    if (!picturePath.empty()) {
        // The page stands by now, so a picture that cannot be written is reported but does not
        // fail the call. A picture already there is kept without a message.
        const CByteArray& png = *m_pTopic->m_pImage;
        if (!WriteNewFile(picturePath, reinterpret_cast<const char*>(png.GetData()),
                          static_cast<size_t>(png.GetSize())) &&
            errno != EEXIST)
            AfxMessageBoxF(MB_OK | MB_ICONERROR, QvLoadString(IDS_HELP_MAP_WRITE_FAILED), picturePath.c_str());
    }
    return true;
}

// ---- CAllHTopics ----

CAllHTopics::CAllHTopics(CObList* pTopics, CWnd* pParent) : CDialog(IDD_ALLHTOPICS, pParent), m_pTopics(pTopics) {}

BOOL CAllHTopics::OnInitDialog()
{
    CDialog::OnInitDialog();
    auto* pGrid = dynamic_cast<CGridWnd*>(GetDlgItem(IDC_HTOPIC_GRID));
    // Without the grid the dialog still opens, just with nothing filled in.
    if (pGrid == nullptr)
        return TRUE;
    const auto rows = static_cast<ROWCOL>(m_pTopics->GetCount());
    pGrid->SetColCount(4);
    pGrid->SetRowCount(rows);
    static const char* const kHeads[] = {"Window", "Tab", "Sub Topic", "File URL"};
    // The zero width hides the Sub Topic column, though its values are filled in below.
    static const int kWidths[] = {130, 130, 0, 183};
    for (ROWCOL c = 1; c <= 4; ++c) {
        // Row 0 holds the headings and the columns count from 1, while the arrays count from 0,
        // hence c - 1.
        pGrid->SetStyleRange(CGridRange(0, c), CGridStyle().SetValue(kHeads[c - 1]).SetFont(CGridFont().SetBold(TRUE)));
        pGrid->SetColWidth(c, c, kWidths[c - 1]);
    }
    ROWCOL row = 1;
    for (POSITION pos = m_pTopics->GetHeadPosition(); pos != nullptr; ++row) {
        auto* pTopic = static_cast<HTopic*>(m_pTopics->GetNext(pos));
        pGrid->SetValueRange(CGridRange(row, 1), pTopic->m_strWindow);
        pGrid->SetValueRange(CGridRange(row, 2), pTopic->m_strTab);
        pGrid->SetValueRange(CGridRange(row, 3), pTopic->m_strSubTopic);
        pGrid->SetValueRange(CGridRange(row, 4), pTopic->m_strFileURL);
    }
    // The cells are locked only after their values are in. With no topics the range would run from
    // row 1 to row 0, so it is skipped.
    if (rows > 0)
        pGrid->SetStyleRange(CGridRange(1, 1, rows, 4), CGridStyle().SetReadOnly(TRUE));
    return TRUE;
}
