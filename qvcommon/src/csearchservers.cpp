// The server finder and its worker.
#include <qvcommon2/csearchservers.h>
#include <qvcommon2/qvcommon2.h>

#include "qvcommon2res.h"

#include <afx/afxwin.h>
#include <afx/cdataexchange.h>
#include <idlorb/orb.h>
#include <srvlink2/srvlink2.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

// The earlier server access library keeps its ORB helpers in its namespace.
#if SUITE_EARLIER_GENERATION
using srvlink2::GetOrb;
using srvlink2::SetOrbBusy;
#endif

namespace {
constexpr UINT WM_QV_SEARCHUPDATE = WM_USER + 1;
}

// One opening's search: the stop token the dialog sets when it closes, and
// what the worker found, handed over to the user-interface thread.
struct CSearchServers::CSearch {
    std::atomic<bool> stop{false};
    std::atomic<bool> running{true};
    std::mutex mutex;
    std::vector<std::string> names; // guarded by mutex
    bool finished = false;          // guarded by mutex
    bool unreachable = false;       // guarded by mutex: the Naming Service did not answer
};

namespace {

void RunSearch(std::shared_ptr<CSearchServers::CSearch> search, HWND hDialog)
{
    SetOrbBusy(1);
    std::string error;
    std::vector<std::string> found;
    bool unreachable = false;
    if (!search->stop.load()) {
        found = idlorb::listServers(&error);
        unreachable = !error.empty();
    }
    // The dialog learns of each name by a posted message: the combo box is
    // filled on its own thread, and a message to a closed dialog is dropped.
    for (const std::string& name : found) {
        if (search->stop.load())
            break;
        {
            std::lock_guard<std::mutex> lock(search->mutex);
            search->names.push_back(name);
        }
        ::PostMessage(hDialog, WM_QV_SEARCHUPDATE, 0, 0);
    }
    if (!search->stop.load()) {
        {
            std::lock_guard<std::mutex> lock(search->mutex);
            search->finished = true;
            search->unreachable = unreachable;
        }
        ::PostMessage(hDialog, WM_QV_SEARCHUPDATE, 0, 0);
    }
    SetOrbBusy(0);
    search->running.store(false);
}

} // namespace

BEGIN_MESSAGE_MAP(CSearchServers, CDialog)
    ON_MESSAGE(WM_QV_SEARCHUPDATE, OnUpdate)
    ON_CBN_DBLCLK(IDC_FINDER_SERVERS, OnDblclkServers)
END_MESSAGE_MAP()

CSearchServers::CSearchServers(CWnd* pParent) : CDialog(IDD_SEARCHSERVERS, pParent)
{
    m_strStatus = QvLoadString(IDS_FINDER_SEARCHING);
}

CSearchServers::~CSearchServers()
{
    StopSearch();
}

INT_PTR CSearchServers::DoModal()
{
    CQvResourceSpan span;
    const INT_PTR result = CDialog::DoModal();
    StopSearch();
    return result;
}

bool CSearchServers::IsSearching() const
{
    return m_search != nullptr && m_search->running.load();
}

void CSearchServers::StopSearch()
{
    if (m_search != nullptr)
        m_search->stop.store(true);
    if (m_worker.joinable())
        m_worker.join();
}

void CSearchServers::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FINDER_SERVERS, m_comboServers);
    DDX_Control(pDX, IDC_FINDER_ANIMATION, m_animSearch);
    DDX_Text(pDX, IDC_FINDER_STATUS, m_strStatus);
    DDX_CBString(pDX, IDC_FINDER_SERVERS, m_strServer);
}

BOOL CSearchServers::OnInitDialog()
{
    CQvResourceSpan span;
    CDialog::OnInitDialog();
    m_animSearch.Open(IDR_FINDER_ANIMATION);
    m_animSearch.Play(0, 0xFFFF, static_cast<UINT>(-1));
    // A search of an earlier opening of this object has ended in DoModal.
    StopSearch();
    m_nListed = 0;
    m_search = std::make_shared<CSearch>();
    // The ORB is started here, so that a failure is reported on this thread.
    GetOrb();
    m_worker = std::thread(RunSearch, m_search, GetSafeHwnd());
    m_comboServers.SetFocus();
    return FALSE;
}

LRESULT CSearchServers::OnUpdate(WPARAM, LPARAM)
{
    if (m_search == nullptr)
        return 0;
    std::vector<std::string> added;
    bool finished = false;
    bool unreachable = false;
    {
        std::lock_guard<std::mutex> lock(m_search->mutex);
        for (size_t i = static_cast<size_t>(m_nListed); i < m_search->names.size(); ++i)
            added.push_back(m_search->names[i]);
        m_nListed = static_cast<int>(m_search->names.size());
        finished = m_search->finished;
        unreachable = m_search->unreachable;
    }
    // The first server found is proposed, unless the user has picked or
    // typed one already. What was typed stays: the window layer's combo box
    // empties its edit field when its list gets a first line.
    CString typed;
    m_comboServers.GetWindowText(typed);
    const bool picked = m_comboServers.GetCurSel() != CB_ERR;
    for (const std::string& name : added)
        m_comboServers.AddString(name.c_str());
    if (!added.empty() && !picked) {
        if (typed.IsEmpty())
            m_comboServers.SetCurSel(0);
        else
            m_comboServers.SetWindowText(typed);
    }
    if (finished && !m_search->stop.load()) {
        CQvResourceSpan span;
        if (unreachable) {
            // The address the tools are set up with, so that the user can
            // tell a wrong setting from a Naming Service that is down.
            m_strStatus.Format(QvLoadString(IDS_FINDER_NO_NAMING), idlorb::loadSettings().nameService.c_str());
        } else {
            m_strStatus = QvLoadString(IDS_FINDER_FINISHED);
        }
        m_animSearch.Stop();
        m_animSearch.ShowWindow(SW_HIDE);
    }
    // Only the status: a server the user is typing stays as it is.
    SetDlgItemText(IDC_FINDER_STATUS, m_strStatus);
    return 0;
}

void CSearchServers::OnDblclkServers()
{
    OnOK();
}

void CSearchServers::OnOK()
{
    if (m_search != nullptr)
        m_search->stop.store(true);
    CDialog::OnOK();
}

void CSearchServers::OnCancel()
{
    if (m_search != nullptr)
        m_search->stop.store(true);
    CDialog::OnCancel();
}
