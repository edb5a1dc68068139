/*
 * Builds the tabbed window of one connector, swaps its broker pages and decides whether it may
 * close. OnCreateClient makes the tab window and the two property pages, which keep indexes 0 and
 * 1; AddPages and the two rebuild methods put the broker's pages after them. All pages are made by
 * AddPage, which keeps m_labels in step with the tabs of m_tabs. Closing runs from OnClose through
 * QueryClose, which asks about changes and saves, to CloseFrame.
 */
#include <connwrightapp/cchildframe.h>

#include <connwrightapp/cconnwrightapp.h>
#include <connwrightpages/csuppboviewbrakko.h>

#include <connwrightcore/connwrightids.h>
#include <connwrightcore/cztserver.h>
#include <connwrightdoc/cconnwrightdoc.h>
#include <connwrightdoc/cconnwrighthost.h>
#include <connwrightdoc/cconnwrightview.h>
#include <connwrightpages/pagefactory.h>
#include <connwrightpropgrid/propgridpages.h>
#include <connwrightpropgrid/userpropcol.h>

#include <qvcommon2/defmessagebox.h>
#include <srvlink2/crzconnectorxml.h>
#include <utils/resourcedll.h>

#include <afx/cdoctemplate.h>
#include <afx/wingdi.h>
#include <afx/winmsg.h>
#include <afx/winstyles.h>

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSize>
#include <QWidget>

#include <cstdlib>

using srvlink2::CRZConnectorXML;

namespace connwright {

namespace {

// The close question: Yes, No and Cancel. Yes saves where the connector
// belongs (its project while the console is connected, else a file); the
// other of the two stays on the File menu. Two buttons of their own would
// carry the shared box's labels of another question (Merge, Skip).
constexpr unsigned kOptionsYesNoCancel = 3;

// One row of a page table; the order of the rows is the order of the tabs.
struct PageSpec {
    CRuntimeClass* pClass;
    UINT nLabel;
};

const PageSpec* ServerBrokerPages(int& nCount)
{
    // The table is a local static, so the page classes are asked for at the first call and not
    // while the program loads. Its six rows and the two property pages make eight tabs.
    static const PageSpec pages[] = {
        {GetConnectorPageClass(EConnectorPage::SupportedBOs), IDS_TAB_SUPPORTED_BOS},
        {GetConnectorPageClass(EConnectorPage::AssocMaps), IDS_TAB_ASSOC_MAPS},
        {GetConnectorPageClass(EConnectorPage::Resources), IDS_TAB_RESOURCES},
        {GetConnectorPageClass(EConnectorPage::LogTrace), IDS_TAB_LOG_TRACE},
        {GetConnectorPageClass(EConnectorPage::Messaging), IDS_TAB_MESSAGING},
        {GetConnectorPageClass(EConnectorPage::DataHandler), IDS_TAB_DATA_HANDLER},
    };
    nCount = static_cast<int>(std::size(pages));
    return pages;
}

const PageSpec* OtherBrokerPages(int& nCount)
{
    // Three rows here, with the two property pages, make five tabs.
    static const PageSpec pages[] = {
        {RUNTIME_CLASS(CSuppBOViewBrakko), IDS_TAB_SUPPORTED_BOS},
        {GetConnectorPageClass(EConnectorPage::LogTrace), IDS_TAB_LOG_TRACE},
        {GetConnectorPageClass(EConnectorPage::DataHandler), IDS_TAB_DATA_HANDLER},
    };
    nCount = static_cast<int>(std::size(pages));
    return pages;
}

// Reads a positive number from a string resource. An empty text, one that does not start with a
// number, zero and a negative number all give nDefault: "900" gives 900, "abc" gives the default.
int NumberString(UINT nId, int nDefault)
{
    const CString strText = DllLoadString(nId);
    const int nValue = strText.IsEmpty() ? 0 : std::atoi(strText.GetString());
    return nValue > 0 ? nValue : nDefault;
}

} // namespace

void CConnectorTabs::ActivateTab(CWnd* pWnd, int nIndex)
{
    // The base switches the tabs first, so the page is already in front when the frame makes it
    // the active view.
    ZT3DTab::ActivateTab(pWnd, nIndex);
    auto* pPage = dynamic_cast<CConnwrightView*>(GetPage(nIndex));
    if (pPage == nullptr)
        return;
    // The frame's active view is the page in front: the page hears of it
    // (OnActivateView), marks itself shown and fills or follows the
    // connector's other pages then.
    if (CFrameWnd* pFrame = GetParentFrame())
        pFrame->SetActiveView(pPage);
    // Set outside the frame test, so a page counts as shown even when the tab window has no parent
    // frame.
    pPage->m_bInitialised = true;
}

IMPLEMENT_DYNCREATE(CChildFrame, SECMDIChildWnd)

BEGIN_MESSAGE_MAP(CChildFrame, SECMDIChildWnd)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CChildFrame::CChildFrame() = default;

CChildFrame::~CChildFrame() = default;

// Width and height fall back separately: a missing height still leaves the width of the resource.
CSize CChildFrame::DefaultSize()
{
    return CSize(NumberString(IDS_CHILD_WIDTH, kDefaultWidth), NumberString(IDS_CHILD_HEIGHT, kDefaultHeight));
}

BOOL CChildFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!SECMDIChildWnd::PreCreateWindow(cs))
        return FALSE;
    // Set after the base class has run, so that this size replaces one the base may have put in.
    const CSize size = DefaultSize();
    cs.cx = size.cx;
    cs.cy = size.cy;
    return TRUE;
}

BOOL CChildFrame::OnCreateClient(LPCREATESTRUCT /*lpcs*/, CCreateContext* pContext)
{
    if (!m_tabs.Create(this, CRect(0, 0, 0, 0), kTabWindowId, TWS_TABS_ON_TOP))
        return FALSE;
    // A negative height asks for the character height, without the internal leading of the cell.
    m_tabFont.CreateFont(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, 0, 0, 0,
                         nullptr);
    m_tabs.SetFont(&m_tabFont);
    if (QMainWindow* pMain = GetMainWindow(); pMain != nullptr && m_tabs.GetWidget() != nullptr) {
        pMain->setCentralWidget(m_tabs.GetWidget());
        // The window inside the main frame's client takes the size of the
        // resource strings, as far as the client holds it: a window wider
        // than the client would hide its last tabs out of reach.
        const CSize size = DefaultSize();
        if (QWidget* pSubWindow = pMain->parentWidget()) {
            QSize wanted(size.cx, size.cy);
            if (auto* pMdiWindow = qobject_cast<QMdiSubWindow*>(pSubWindow);
                pMdiWindow != nullptr && pMdiWindow->mdiArea() != nullptr && pMdiWindow->mdiArea()->isVisible()) {
                // A client that is hidden or has no size yet sets no limit. Otherwise each side is
                // cut separately: 1080 x 450 in a client of 1000 x 600 becomes 1000 x 450.
                const QSize room = pMdiWindow->mdiArea()->viewport()->size();
                if (room.width() > 0 && room.height() > 0)
                    wanted = wanted.boundedTo(room);
            }
            pSubWindow->resize(wanted);
        }
    }
    // The property grids take their columns from these tables, filled anew for each window.
    CUserPropColumns columns;
    CConnwrightDoc* pDoc = pContext != nullptr ? dynamic_cast<CConnwrightDoc*>(pContext->m_pCurrentDoc) : nullptr;
    // The order fixes the indexes other methods count on: RemoveBrokerPages keeps the first two
    // tabs and QueryClose falls back on page 0. If either page fails, the result is FALSE and the
    // window is not created.
    return AddPage(StandardPropertiesPageClass(), IDS_TAB_STANDARD, pDoc, false) != nullptr &&
           AddPage(SpecificPropertiesPageClass(), IDS_TAB_SPECIFIC, pDoc, false) != nullptr;
}

CConnwrightView* CChildFrame::AddPage(CRuntimeClass* pClass, UINT nLabel, CConnwrightDoc* pDoc, bool bInitialUpdate)
{
    if (pDoc == nullptr)
        pDoc = dynamic_cast<CConnwrightDoc*>(GetActiveDocument());
    const CString strLabel = DllLoadString(nLabel);
    // The id moves on with each attempt and is not used again in this window. A server broker
    // window uses 0xE901 to 0xE908; rebuilt for another broker, its three new pages get 0xE909 to
    // 0xE90B.
    auto* pPage = dynamic_cast<CConnwrightView*>(m_tabs.AddViewTab(pClass, strLabel, m_nNextPageId++, this, pDoc,
                                                                   pDoc != nullptr ? pDoc->GetDocTemplate() : nullptr));
    if (pPage == nullptr)
        return nullptr;
    // Added only once the tab exists, because GetTabLabel and RemoveBrokerPages use the tab's
    // index for this list too.
    m_labels.push_back(strLabel);
    if (bInitialUpdate) {
        pPage->SendMessage(WM_INITIALUPDATE, 0, 0);
        // The last argument makes the message reach nested child windows as well, not just the
        // page's direct children.
        pPage->SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE);
        m_tabs.ActivateTab(m_tabs.GetTabCount() - 1);
    }
    return pPage;
}

void CChildFrame::AddServerBrokerPages(CConnwrightDoc* pDoc)
{
    int nCount = 0;
    const PageSpec* pPages = ServerBrokerPages(nCount);
    // AddPage's answer is not looked at: a page that cannot be made is left out and the following
    // ones move up one tab.
    for (int i = 0; i < nCount; ++i)
        AddPage(pPages[i].pClass, pPages[i].nLabel, pDoc, true);
}

void CChildFrame::AddOtherBrokerPages(CConnwrightDoc* pDoc)
{
    int nCount = 0;
    const PageSpec* pPages = OtherBrokerPages(nCount);
    for (int i = 0; i < nCount; ++i)
        AddPage(pPages[i].pClass, pPages[i].nLabel, pDoc, true);
}

void CChildFrame::ActivateEveryTab()
{
    // From the last tab down to the first: every page is shown once and the
    // standard properties are in front.
    for (int i = m_tabs.GetTabCount() - 1; i >= 0; --i)
        m_tabs.ActivateTab(i);
}

void CChildFrame::AddPages(CConnwrightDoc* pDoc)
{
    // Without a document the type is -1 and no broker pages are chosen.
    const int nBroker = pDoc != nullptr ? pDoc->GetBrokerType() : -1;
    if (nBroker == CRZConnectorXML::HBX_BROKER)
        AddServerBrokerPages(pDoc);
    else if (nBroker == CRZConnectorXML::TORNIX_BROKER || nBroker == CRZConnectorXML::HALVEX_BROKER)
        AddOtherBrokerPages(pDoc);
    ActivateEveryTab();
}

void CChildFrame::RemoveBrokerPages()
{
    // Counting down keeps the remaining indexes valid while tabs and labels are erased: eight tabs
    // lose 7, 6 and so on to 2.
    for (int i = m_tabs.GetTabCount() - 1; i >= 2; --i) {
        // Fetched before RemoveTab, after which this index no longer names the page.
        CWnd* pPage = m_tabs.GetPage(i);
        m_tabs.RemoveTab(i);
        m_labels.erase(m_labels.begin() + i);
        if (pPage != nullptr) {
            pPage->ShowWindow(SW_HIDE);
            // An MFC view deletes itself when its window is destroyed, so pPage must not be used
            // after this.
            pPage->DestroyWindow();
        }
    }
}

void CChildFrame::RebuildServerBrokerPages()
{
    RemoveBrokerPages();
    // Null makes AddPage take the frame's active document.
    AddServerBrokerPages(nullptr);
    // Each added page came to the front in AddPage, so the standard properties are brought back
    // here.
    m_tabs.ActivateTab(0);
}

void CChildFrame::RebuildOtherBrokerPages()
{
    RemoveBrokerPages();
    AddOtherBrokerPages(nullptr);
    m_tabs.ActivateTab(0);
}

int CChildFrame::GetPageCount() const
{
    return m_tabs.GetTabCount();
}

CConnwrightView* CChildFrame::GetPage(int nIndex) const
{
    // Null when the tab's window is not a CConnwrightView; callers have to test for it.
    return dynamic_cast<CConnwrightView*>(m_tabs.GetPage(nIndex));
}

CString CChildFrame::GetTabLabel(int nIndex) const
{
    return nIndex >= 0 && nIndex < static_cast<int>(m_labels.size()) ? m_labels[static_cast<size_t>(nIndex)]
                                                                     : CString();
}

void CChildFrame::OnClose()
{
    // The answer can be dropped: a refused close simply never reaches CloseFrame, and the window
    // stays.
    QueryClose();
}

// True means the window has been closed, so a caller must not count on the frame afterwards. False
// means it stays open with its changes still marked.
bool CChildFrame::QueryClose()
{
    auto* pDoc = dynamic_cast<CConnwrightDoc*>(GetActiveDocument());
    CConnwrightApp* pApp = CConnwrightApp::GetApp();
    if (pDoc == nullptr || !pDoc->IsModified()) {
        CloseFrame(pApp);
        return true;
    }
    // Only a server broker's connector with the console connected is saved to its project; in
    // other cases Yes saves to a file.
    const bool bProject =
        pApp != nullptr && pDoc->GetBrokerType() == CRZConnectorXML::HBX_BROKER && pApp->GetServer().IsConnected();
    const CString strQuestion = LoadStringWithName(IDS_SAVE_CHANGES, pDoc->GetName());
    const CString strCaption = DllLoadString(IDS_SAVE_CHANGES_CAPTION);
    const unsigned nOptions = kOptionsYesNoCancel;
    const int nAnswer = pApp != nullptr && pApp->m_askSaveChanges
                            ? pApp->m_askSaveChanges(strQuestion, strCaption, nOptions)
                            : DMessageBox(strQuestion, nullptr, strCaption, nullptr, nOptions);
    auto* pView = dynamic_cast<CConnwrightView*>(GetActiveView());
    if (pView == nullptr)
        pView = GetPage(0);
    // Stays false for an answer that is none of the three, so an unexpected value keeps the window
    // open.
    bool bClose = false;
    if (nAnswer == IDCANCEL) {
        bClose = false;
    } else if (nAnswer == IDNO) {
        bClose = true;
    } else if (nAnswer == IDYES) {
        // A save that fails or is cancelled returns false and keeps the window; so does having no
        // page to save through.
        bClose = pView != nullptr && (bProject ? pView->OnSaveToProject() : pView->OnFileSave());
    }
    if (!bClose)
        return false;
    // Cleared after No as well as Yes: MFC's own frame close asks about a document still marked as
    // modified, which would put a second question.
    pDoc->SetModifiedFlag(FALSE);
    CloseFrame(pApp);
    return true;
}

void CChildFrame::CloseFrame(CConnwrightApp* pApp)
{
    // Closing can delete this frame object, so only the pApp argument is used after it, no member.
    SECMDIChildWnd::OnClose();
    // What the status bar said of this window ("Connector X is open.") goes
    // with it: the idle text again.
    if (pApp != nullptr)
        pApp->SetStatusText(CString());
}

} // namespace connwright
