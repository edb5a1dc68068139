// Pages 5 and 6: the agent generates (definitions by callback, or content
// asked for and fetched: definitions and binary files), its questions and
// messages are answered, and Finish imports the definitions into a project.
#include <bowrightwizard/wizardpages.h>

#include "wizard_p.h"

#include <bowrightdoc/cboimpexp.h>

#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzpxkagent.h>

#include <qvcommon2/defmessagebox.h>

#include <afx/cdataexchange.h>
#include <afx/msgbox.h>
#include <afx/winmsg.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace bowright {

using srvlink2::CRZPXKAgent;

namespace {

constexpr UINT_PTR kWaitTimer = 0x4500;
// Passed to GetContent in place of an index, so that one call fetches the business objects; binary
// files go by index from 0.
constexpr long kGetAllObjects = 666666666;
constexpr unsigned kProtocolOnRequest = 1;
// The same bits as MB_ICONERROR and MB_ICONINFORMATION, tested in the flags that come with the
// agent's messages.
constexpr unsigned kErrorIcon = 0x10;
constexpr unsigned kInformationIcon = 0x40;

// A local static is made at the first call, so a question can be set from another static
// initialiser. While it is empty, OnBOPropertyRequest falls back on CBOPropQuestionDlg.
BOPropertyQuestion& Question()
{
    static BOPropertyQuestion question;
    return question;
}

} // namespace

// The setting is shared by the whole process; an empty question brings the built-in dialog back.
void SetBOPropertyQuestion(BOPropertyQuestion question)
{
    Question() = std::move(question);
}

// --- CDlgStep5 ---

BEGIN_MESSAGE_MAP(CDlgStep5, CWzDialog)
    ON_MESSAGE(WM_BR_STEPGENERATE, OnStepGenerate)
    ON_MESSAGE(WM_BR_STEPTIMEOUT, OnStepTimeout)
    ON_MESSAGE(WM_BR_STEPREQUESTED, OnStepRequested)
    ON_MESSAGE(WM_BR_STEPFETCHED, OnStepFetched)
    ON_MESSAGE(srvlink2::WM_PXK_PROPERTIES_WANTED, OnPropertiesWanted)
    ON_MESSAGE(srvlink2::WM_PXK_SPECS_READY, OnSpecsReady)
    ON_MESSAGE(srvlink2::WM_PXK_CONTENT_COMPLETE, OnContentComplete)
    ON_MESSAGE(srvlink2::WM_PXK_MESSAGE_SHOWN, OnMessageShown)
    ON_WM_TIMER()
END_MESSAGE_MAP()

CDlgStep5::CDlgStep5() : CWzDialog(IDD_WZ_STEP5, IDS_WZ_STEP5_TITLE) {}

CDlgStep5::~CDlgStep5()
{
    // A std::thread destroyed while joinable ends the process, so the request has to be joined
    // before the members go.
    AbandonRequest();
}

// Ends a request or a fetch under way and returns once its thread has ended. It does nothing when
// no thread is out. The thread uses the agent through a plain pointer, so this has to run before
// the agent is deleted, as CGenerateWizard::SetAgent does.
void CDlgStep5::AbandonRequest()
{
    if (!m_requester.joinable())
        return;
    // The flag goes up before the calls are cancelled: a thread that wakes from a cancelled call
    // then finds it set, asks for no further item and posts no result.
    m_pAbandoned->store(true);
    if (CRZPXKAgent* pAgent = m_pSheet != nullptr ? m_pSheet->GetAgent() : nullptr)
        pAgent->GetConnection().CancelCalls();
    // A result message posted just before the flag was set may still arrive. After the join the
    // thread is no longer joinable, and OnStepRequested and OnStepFetched drop the message on that
    // account.
    m_requester.join();
    m_pFetched.reset();
    m_bSpecsHeld = false;
    m_heldContent.clear();
}

BOOL CDlgStep5::OnInitDialog()
{
    CWzDialog::OnInitDialog();
    m_animation.SubclassDlgItem(IDC_WZ_ANIMATION, this);
    m_status.SubclassDlgItem(IDC_WZ_STATUS, this);
    m_animation.Open(202);
    return TRUE;
}

// Gives an empty text until OnInitDialog has attached the control.
CString CDlgStep5::GetStatus()
{
    CString strText;
    if (m_status.GetSafeHwnd() != nullptr)
        m_status.GetWindowText(strText);
    return strText;
}

// Returns the text it replaces, which lets OnBOPropertyRequest put the status back after a
// question.
CString CDlgStep5::SetStatus(const CString& strText)
{
    const CString strFormer = GetStatus();
    if (m_status.GetSafeHwnd() != nullptr)
        m_status.SetWindowText(strText);
    return strFormer;
}

// Setting a timer again under the same id starts its time anew, so a call in mid-wait gives the
// agent the full m_nTimeout milliseconds once more. After m_bNoMoreTimeouts is set this does
// nothing.
void CDlgStep5::StartWaitTimer()
{
    if (GetSafeHwnd() != nullptr && !m_bNoMoreTimeouts)
        SetTimer(kWaitTimer, static_cast<UINT>(m_nTimeout), nullptr);
}

void CDlgStep5::StopWaitTimer()
{
    if (GetSafeHwnd() != nullptr)
        KillTimer(kWaitTimer);
}

CString CDlgStep5::GetAgentName() const
{
    return m_pSheet != nullptr ? m_pSheet->GetAgentName() : CString();
}

// Makes this page the receiver of the agent's events and starts the generation without a click on
// Next.
BOOL CDlgStep5::OnSetActive()
{
    if (m_pSheet != nullptr) {
        if (CRZPXKAgent* pAgent = m_pSheet->GetAgent(); pAgent != nullptr && pAgent->m_pListener != nullptr) {
            pAgent->m_pListener->SetEventHandler(GetSafeHwnd());
            pAgent->m_pListener->m_pReceiver = this;
        }
        // With no flag given, Back and Next are disabled while the agent works; GenerationDone
        // enables them again.
        m_pSheet->SetWizardButtons(0);
        if (CWnd* pNext = m_pSheet->GetDlgItem(static_cast<int>(kWizNext)))
            pNext->SetWindowText(WizardString(IDS_WZ_GENERATE));
    }
    m_bGenerating = 1;
    // Posted, not called: OnStepGenerate runs after the sheet has finished the page change and can
    // then check that this page is still the active one.
    PostMessage(WM_BR_STEPGENERATE);
    return CWzDialog::OnSetActive();
}

// Hands the agent's messages back to the sheet and stops the timer, so that no time-out question
// appears over another page.
BOOL CDlgStep5::OnKillActive()
{
    if (m_pSheet != nullptr)
        if (CRZPXKAgent* pAgent = m_pSheet->GetAgent(); pAgent != nullptr && pAgent->m_pListener != nullptr)
            pAgent->m_pListener->m_pReceiver = m_pSheet;
    StopWaitTimer();
    return CWzDialog::OnKillActive();
}

LRESULT CDlgStep5::OnStepGenerate(WPARAM, LPARAM)
{
    if (m_pSheet != nullptr && m_pSheet->GetActivePage() == this)
        OnWizardNext();
    return 0;
}

// The close is posted, so the handler that asks for it can finish first. Mode 2 makes
// CGenerateWizard::Close skip the import.
void CDlgStep5::CancelWizard()
{
    if (m_pSheet != nullptr)
        m_pSheet->PostMessage(WM_BR_WIZCLOSE, 2, 0);
}

// Serves two calls. While m_bGenerating is set it sends the request and returns -1, which keeps
// the page. Once OnStepRequested has cleared the flag, the Next pressed by GenerationDone comes
// through here again and returns 0, which lets the sheet move on.
LRESULT CDlgStep5::OnWizardNext()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!m_bGenerating) {
        MarkDone();
        return 0;
    }
    CRZPXKAgent* pAgent = m_pSheet != nullptr ? m_pSheet->GetAgent() : nullptr;
    // GetPage counts from 0, so 3 is page 4, where the objects were chosen.
    auto* pPage4 = m_pSheet != nullptr ? dynamic_cast<CDlgStep4*>(m_pSheet->GetPage(3)) : nullptr;
    if (pAgent == nullptr || pPage4 == nullptr)
        return -1;
    SetStatus(WizardString(IDS_WZ_STATUS_GENERATING));
    // Plays from the first frame to the last and repeats until Stop is called.
    m_animation.Play(0, 0xFFFF, static_cast<UINT>(-1));
    StartWaitTimer();
    if (m_requester.joinable())
        return -1; // the request is out already
    // The request runs on a thread of its own, so that the window keeps
    // answering while the agent takes its time (or never answers): the
    // page shows that it waits, the wizard's Cancel ends the wait, and the
    // result comes back to this thread as a message.
    std::vector<srvlink2::_ContentType> onRequest;
    // The version is compared as a whole string: "2.0.0" asks for content type by type, while
    // another one, "2.0.1" included, goes through GenerateSpecs.
    const bool bGenerate = pAgent->m_metaData.m_strVersion != "2.0.0";
    if (!bGenerate) {
        const CDWordArray& content = pAgent->m_metaData.m_supportedContent;
        for (INT_PTR i = 0; i < content.GetSize(); ++i) {
            // The high 16 bits of an entry are the content type: 0x00030001 gives type 3. Types
            // whose protocol is not kProtocolOnRequest are not asked for.
            const auto type = static_cast<srvlink2::_ContentType>(content[i] >> 16);
            if (pAgent->m_metaData.GetContentProtocol(type) == kProtocolOnRequest)
                onRequest.push_back(type);
        }
    }
    // The paths are copied here, on the window's thread, so that the request thread does not touch
    // page 4.
    std::vector<CString> paths;
    for (INT_PTR i = 0; i < pPage4->GetObjectPaths().GetSize(); ++i)
        paths.push_back(pPage4->GetObjectPaths()[i]);
    // A new flag for every request. The thread holds its own reference to it, so a later request
    // cannot clear the flag an earlier thread is watching.
    m_pAbandoned = std::make_shared<std::atomic<bool>>(false);
    // The thread captures copies and the window handle, not the page itself. The agent is the
    // exception: it must live until the thread is joined.
    m_requester = std::thread([pAgent, bGenerate, onRequest, paths, hPage = GetSafeHwnd(), pAbandoned = m_pAbandoned] {
        unsigned nResult = 0;
        if (bGenerate) {
            CArray<CString, CString> names;
            for (const CString& path : paths)
                names.Add(path);
            nResult = pAgent->GenerateSpecs(names);
        } else {
            CStringArray items;
            for (const CString& path : paths)
                items.Add(path);
            for (const srvlink2::_ContentType type : onRequest) {
                if (pAbandoned->load())
                    break;
                // A type that fails does not stop the next ones, and the last failure is the one
                // reported: results 3, 0, 5 give 5.
                if (const unsigned n = pAgent->RequestContent(type, items); n != 0)
                    nResult = n;
            }
        }
        if (!pAbandoned->load())
            ::PostMessage(hPage, WM_BR_STEPREQUESTED, nResult, 0);
    });
    // The page stays until the content is here; GenerationDone then presses Next.
    return -1;
}

// Runs on the window's thread once the request thread has posted its result as its last act, so
// the join is short. Success means only that the request was accepted; the content itself comes
// through notices of its own.
LRESULT CDlgStep5::OnStepRequested(WPARAM wParam, LPARAM)
{
    if (!m_requester.joinable())
        return 0; // abandoned
    m_requester.join();
    const auto nResult = static_cast<unsigned>(wParam);
    CRZPXKAgent* pAgent = m_pSheet != nullptr ? m_pSheet->GetAgent() : nullptr;
    if (nResult != 0) {
        // Notices held so far belong to the failed request and must not be replayed.
        m_bSpecsHeld = false;
        m_heldContent.clear();
        GenerationStopped();
        // Only a remote error has a text from the agent; the other codes take theirs from the
        // wizard's own table.
        const CString strText = nResult == srvlink2::PXK_REMOTE_ERROR && pAgent != nullptr
                                    ? pAgent->GetLastErrorMessage()
                                    : AgentResultMessage(nResult);
        WizardBox(strText + WizardString(IDS_WZ_GENERATE_FAILED), IDS_WZ_CAPTION, MB_OK | MB_ICONERROR);
        CancelWizard();
        m_bGenerating = 0;
        return 0;
    }
    // Cleared before the replay: held specs can lead straight to GenerationDone, and the Next it
    // presses must find OnWizardNext in its finished state.
    m_bGenerating = 0;
    ReplayHeld();
    return 0;
}

// Handles the notices that came while a thread was out. Content goes first; held specs wait until
// no fetch is running, because StoreSpecs ends the generation.
void CDlgStep5::ReplayHeld()
{
    std::vector<std::pair<WPARAM, LPARAM>> held;
    // The list is taken out first, since OnContentComplete may append to m_heldContent during the
    // loop. With A and B held, A starts a fetch and B is put back; OnStepFetched calls here again
    // for B.
    held.swap(m_heldContent);
    // A notice replayed while a fetch is out is held again, behind it.
    for (const auto& [type, count] : held)
        OnContentComplete(type, count);
    if (m_bSpecsHeld && !m_requester.joinable()) {
        // Flag and text are cleared before StoreSpecs, which may leave the page.
        m_bSpecsHeld = false;
        const CString strSpecs = m_strHeldSpecs;
        m_strHeldSpecs.Empty();
        StoreSpecs(strSpecs, 0);
    }
}

// Gives Next its usual caption back, which OnSetActive had changed to the generate text, and lets
// the sheet go back.
LRESULT CDlgStep5::OnWizardBack()
{
    StopWaitTimer();
    m_animation.Stop();
    if (m_pSheet != nullptr) {
        if (CWnd* pNext = m_pSheet->GetDlgItem(static_cast<int>(kWizNext)))
            pNext->SetWindowText(WizardString(IDS_WZ_NEXT));
        m_pSheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    }
    return 0;
}

// Both parameters carry C strings; the handler copies them into CStrings before it opens the
// question.
LRESULT CDlgStep5::OnPropertiesWanted(WPARAM wParam, LPARAM lParam)
{
    return OnBOPropertyRequest(reinterpret_cast<const char*>(wParam), reinterpret_cast<const char*>(lParam));
}

// Shows the agent's question and lets the user fill in the properties. The wait timer rests
// meanwhile, because the time the user takes is not the agent's silence.
LRESULT CDlgStep5::OnBOPropertyRequest(const char* pszFirst, const char* pszSecond)
{
    StopWaitTimer();
    const CString strFormer = SetStatus(WizardString(IDS_WZ_STATUS_QUESTION));
    CRZPXKAgent* pAgent = m_pSheet != nullptr ? m_pSheet->GetAgent() : nullptr;
    if (pAgent == nullptr || pAgent->m_pListener == nullptr)
        return 0;
    const CString strCaption = WizardString(IDS_WZ_PROPERTY_QUESTION) + " - " + (pszFirst ? pszFirst : "");
    const CString strText = pszSecond ? pszSecond : "";
    // A reference to the listener's own array, not a copy.
    srvlink2::AgentPropArray& props = pAgent->m_pListener->GetProperties();
    if (Question())
        Question()(props, strCaption, strText, this);
    else {
        CBOPropQuestionDlg dlg(props, strCaption, strText, this);
        dlg.DoModal();
    }
    // The connection may have been lost while the question stood open; answers would then reach
    // nobody, so the wizard closes.
    if (!pAgent->GetConnection().IsConnected()) {
        GenerationStopped();
        WizardBox(AgentResultMessage(0) + WizardString(IDS_WZ_CONNECTION_LOST), IDS_WZ_CAPTION, MB_OK | MB_ICONERROR);
        CancelWizard();
        return 0;
    }
    SetStatus(strFormer);
    StartWaitTimer();
    return 0;
}

// Specs can arrive before the request call has returned. They are then copied and kept, and
// ReplayHeld stores them once the thread has been joined.
LRESULT CDlgStep5::OnSpecsReady(WPARAM wParam, LPARAM)
{
    const char* pszSpecs = reinterpret_cast<const char*>(wParam);
    if (m_requester.joinable()) {
        m_bSpecsHeld = true;
        m_strHeldSpecs = pszSpecs != nullptr ? pszSpecs : "";
        return 0;
    }
    StoreSpecs(pszSpecs, 0);
    return 0;
}

// With bMoreExpected 0 the text ends the generation at once. OnStepFetched passes 1, since there
// CompleteOnAddContent decides whether other content is still due.
void CDlgStep5::StoreSpecs(const char* pszText, int bMoreExpected)
{
    if (m_pSheet != nullptr)
        m_pSheet->SetGeneratedText(pszText);
    if (!bMoreExpected)
        GenerationDone();
}

// Writes one fetched file and tells the user when that fails; the result is true only if every
// byte was written. The name "a.txt" becomes strFolder/a.txt, while "x/a.txt", "C:a" and even
// "a..b" are refused.
bool CDlgStep5::WriteBinaryItem(const CString& strFolder, const CString& strName, const unsigned char* pBytes,
                                unsigned nLength)
{
    // An item is written by its own name only, into the destination folder:
    // a name with a folder in it, "..", or an absolute name is refused.
    if (strName.IsEmpty() || strName == "." || strName == ".." || strName.Find('/') >= 0 || strName.Find('\\') >= 0 ||
        strName.Find("..") >= 0 || strName.Find(':') >= 0) {
        CString strText;
        strText.Format(WizardString(IDS_WZ_FILE_REFUSED), strName.GetString());
        WizardBox(strText, IDS_WZ_CAPTION, MB_OK | MB_ICONERROR);
        return false;
    }
    const CString strPath = strFolder + "/" + strName;
    // An existing file is emptied and overwritten. O_NOFOLLOW makes the open fail if the name
    // itself is a symbolic link.
    const int fd = ::open(strPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    bool bWritten = fd >= 0;
    // errno is kept at once, as the close and stat calls below may change it.
    int nError = bWritten ? 0 : errno;
    // A write may take less than asked: of 10000 bytes, 4096 may go first and the next call starts
    // at offset 4096. With a length of 0 the loop is skipped and an empty file counts as written.
    for (unsigned nDone = 0; bWritten && nDone < nLength;) {
        const ssize_t n = ::write(fd, pBytes + nDone, nLength - nDone);
        if (n <= 0) {
            bWritten = false;
            // A write that returns 0 sets no errno, so a full disk is given as the reason.
            nError = n < 0 ? errno : ENOSPC;
        } else {
            nDone += static_cast<unsigned>(n);
        }
    }
    if (fd >= 0)
        ::close(fd);
    if (!bWritten) {
        // The reason is said: a destination folder that is not there by
        // its name, anything else as the system tells it.
        struct stat st {};
        CString strText;
        // ENOENT alone does not prove that the folder is missing, so the folder is looked up
        // before the message says so.
        if (nError == ENOENT && ::stat(strFolder, &st) != 0)
            strText.Format(WizardString(IDS_WZ_FOLDER_MISSING), strName.GetString(), strFolder.GetString());
        else
            strText.Format(WizardString(IDS_WZ_FILE_NOT_WRITTEN), strName.GetString(), strFolder.GetString(),
                           std::strerror(nError));
        WizardBox(strText, IDS_WZ_CAPTION, MB_OK | MB_ICONERROR);
    }
    return bWritten;
}

// What one fetch of delivered content brought back, item by item.
struct CDlgStep5::Fetched {
    // Filled by the fetch thread and read by OnStepFetched after the join, which is why no lock is
    // needed.
    struct Item {
        unsigned nResult = 0;
        CString strName;
        // Tells content of length 0 from no content at all; the vector is empty in both cases.
        bool bHasBytes = false;
        std::vector<unsigned char> bytes;
        CString strError; // the agent's error text of a failed fetch
    };
    srvlink2::_ContentType type = srvlink2::CT_BUSINESS_OBJECT;
    std::vector<Item> items;
};

// Starts the fetch of content the agent reports as complete. One thread runs at a time, so a
// notice that comes while a request or fetch is out is held for ReplayHeld.
LRESULT CDlgStep5::OnContentComplete(WPARAM wParam, LPARAM lParam)
{
    if (m_requester.joinable()) {
        m_heldContent.emplace_back(wParam, lParam);
        return 0;
    }
    CRZPXKAgent* pAgent = m_pSheet != nullptr ? m_pSheet->GetAgent() : nullptr;
    const auto type = static_cast<srvlink2::_ContentType>(wParam);
    if (pAgent == nullptr || !pAgent->ContentIsExpected(type))
        return 0;
    // For another content type the list stays empty: the thread then fetches nothing and posts at
    // once, and OnStepFetched still marks the type as complete.
    std::vector<long> indexes;
    if (type == srvlink2::CT_BUSINESS_OBJECT) {
        indexes.push_back(kGetAllObjects);
    } else if (type == srvlink2::CT_BINARY_FILE) {
        // The count comes from the agent, so the loop is capped: 3 gives the indexes 0, 1 and 2,
        // and beyond 100000 no further index is added.
        const unsigned long nCount = srvlink2::PxkContentCount(lParam);
        for (unsigned long i = 0; i < nCount && i < 100000; ++i)
            indexes.push_back(static_cast<long>(i));
    }
    // The fetches run in the background as the request does; the files are
    // written and said here once they are back.
    auto pFetched = std::make_shared<Fetched>();
    pFetched->type = type;
    // Page and thread share the result, so it stays alive for the thread even if the page lets go
    // of it.
    m_pFetched = pFetched;
    m_pAbandoned = std::make_shared<std::atomic<bool>>(false);
    m_requester = std::thread([pAgent, type, indexes, pFetched, hPage = GetSafeHwnd(), pAbandoned = m_pAbandoned] {
        for (const long nIndex : indexes) {
            if (pAbandoned->load())
                break;
            Fetched::Item item;
            unsigned char* pBytes = nullptr;
            unsigned nLength = 0;
            // GetContent hands over a buffer that has to be released here with delete[]. The bytes
            // are copied into the item first.
            item.nResult = pAgent->GetContent(type, nIndex, item.strName, pBytes, nLength);
            if (pBytes != nullptr) {
                item.bHasBytes = true;
                item.bytes.assign(pBytes, pBytes + nLength);
            }
            delete[] pBytes;
            // The error text is taken before the next GetContent, which may fail with a text of
            // its own.
            if (item.nResult == srvlink2::PXK_REMOTE_ERROR)
                item.strError = pAgent->GetLastErrorMessage();
            pFetched->items.push_back(std::move(item));
        }
        if (!pAbandoned->load())
            ::PostMessage(hPage, WM_BR_STEPFETCHED, 0, 0);
    });
    return 0;
}

// Takes over what the fetch thread brought back: definitions become the generated text, binary
// files are written to disk. Message boxes and files are dealt with here, on the window's thread.
LRESULT CDlgStep5::OnStepFetched(WPARAM, LPARAM)
{
    if (!m_requester.joinable() || !m_pFetched)
        return 0; // abandoned
    m_requester.join();
    // Moving the pointer leaves m_pFetched empty, ready for the next fetch that ReplayHeld may
    // start below.
    const std::shared_ptr<Fetched> pFetched = std::move(m_pFetched);
    CRZPXKAgent* pAgent = m_pSheet != nullptr ? m_pSheet->GetAgent() : nullptr;
    if (pAgent == nullptr)
        return 0;
    if (pFetched->type == srvlink2::CT_BUSINESS_OBJECT) {
        if (!pFetched->items.empty() && pFetched->items.front().nResult == 0 && pFetched->items.front().bHasBytes) {
            const std::vector<unsigned char>& bytes = pFetched->items.front().bytes;
            // The length is given, so the bytes need no terminating zero. SetGeneratedText
            // measures with strlen, however, and keeps the text up to the first zero byte.
            const CString strText(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
            StoreSpecs(strText, 1);
        }
    } else if (pFetched->type == srvlink2::CT_BINARY_FILE) {
        CString strFolder;
        if (srvlink2::AgentProperty* pProp =
                m_pSheet->GetAgentProps() ? m_pSheet->GetAgentProps()->FindProperty("File destination") : nullptr;
            pProp != nullptr && !pProp->m_actualValues.IsEmpty())
            strFolder = pProp->m_actualValues[0];
        for (const Fetched::Item& item : pFetched->items) {
            if (item.nResult == srvlink2::PXK_REMOTE_ERROR)
                WizardBox(item.strError, IDS_WZ_CAPTION, MB_OK);
            else if (item.nResult == 0)
                WriteBinaryItem(strFolder, item.strName, item.bytes.data(), static_cast<unsigned>(item.bytes.size()));
        }
    }
    // True once the agent expects no more content; until then the page goes on waiting.
    if (pAgent->CompleteOnAddContent(pFetched->type))
        GenerationDone();
    ReplayHeld();
    return 0;
}

// Marks the page as done, enables the buttons and presses Next itself. The order matters: by the
// time Next is pressed, progress and buttons are in their finished state.
void CDlgStep5::GenerationDone()
{
    if (CWnd* pNext = m_pSheet != nullptr ? m_pSheet->GetDlgItem(static_cast<int>(kWizNext)) : nullptr)
        pNext->SetWindowText(WizardString(IDS_WZ_NEXT));
    SetStatus(WizardString(IDS_WZ_STATUS_DONE));
    MarkDone();
    m_animation.Stop();
    StopWaitTimer();
    if (m_pSheet != nullptr) {
        m_pSheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
        m_pSheet->PressButton(PSBTN_NEXT);
    }
}

// Shows that nothing is awaited any more. CGenerateWizard::OnAgentDown calls it too when the agent
// goes away by itself.
void CDlgStep5::GenerationStopped()
{
    StopWaitTimer();
    m_animation.Stop();
    SetStatus(WizardString(IDS_WZ_STATUS_STOPPED));
}

// Called before a message of the agent is shown: the wait is suspended while the user reads, and
// an error also changes the status to stopped.
bool CDlgStep5::StartMessage(CString& text, unsigned flags)
{
    StopWaitTimer();
    m_animation.Stop();
    if (flags & kErrorIcon)
        SetStatus(WizardString(IDS_WZ_STATUS_STOPPED));
    return IMsgReceiver::StartMessage(text, flags);
}

void CDlgStep5::EndMessage(long& result, unsigned flags)
{
    // Bit 1 is set in a Retry/Cancel box (5) but not in Abort/Retry/Ignore (2). After such a Retry
    // only Back is enabled, so that the user can change the earlier pages.
    if (result == IDRETRY && (flags & 1) && m_pSheet != nullptr)
        m_pSheet->SetWizardButtons(PSWIZB_BACK);
    // After an error nothing more is awaited, so the timer stays off.
    if (!(flags & kErrorIcon))
        StartWaitTimer();
}

// The wait is suspended while a status is shown; EndStatus starts it again with its full time.
bool CDlgStep5::StartStatus(CString&, unsigned)
{
    StopWaitTimer();
    return true;
}

void CDlgStep5::EndStatus(long&, unsigned)
{
    StartWaitTimer();
}

LRESULT CDlgStep5::OnMessageShown(WPARAM, LPARAM lParam)
{
    StopWaitTimer();
    // Either bit is enough: 0x10, 0x40 and also the warning icon 0x30 stop the display, the
    // question icon 0x20 does not.
    if (static_cast<unsigned>(lParam) & (kErrorIcon | kInformationIcon)) {
        SetStatus(WizardString(IDS_WZ_STATUS_STOPPED));
        m_animation.Stop();
    }
    return 0;
}

void CDlgStep5::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kWaitTimer)
        SendMessage(WM_BR_STEPTIMEOUT);
    else
        CWzDialog::OnTimer(nIDEvent);
}

// Asks whether to go on waiting. The timer is stopped first, because it would otherwise fire again
// while the box is open and bring up a second one.
LRESULT CDlgStep5::OnStepTimeout(WPARAM, LPARAM)
{
    StopWaitTimer();
    CString strText;
    // m_nTimeout is in milliseconds: 60000 is shown as 60.
    strText.Format("%s%lu%s", WizardString(IDS_WZ_TIMEOUT_1).GetString(), static_cast<unsigned long>(m_nTimeout / 1000),
                   WizardString(IDS_WZ_TIMEOUT_2).GetString());
    int nDefault = 0;
    const int nAnswer = DMessageBox(strText, WizardString(IDS_WZ_TIMEOUT_DEFAULT), WizardString(IDS_WZ_TIMEOUT_CAPTION),
                                    &nDefault, MB_YESNO | MB_ICONQUESTION);
    // The box answers with its button's index: 0 for Yes.
    if (nAnswer != 0 && nAnswer != IDYES) {
        SetStatus(WizardString(IDS_WZ_STATUS_GAVE_UP));
        m_animation.Stop();
        return 0;
    }
    // With the box's default option set, StartWaitTimer does nothing from now on and the question
    // does not come back.
    if (nDefault)
        m_bNoMoreTimeouts = true;
    else
        StartWaitTimer();
    return 0;
}

// --- CDlgStep6 ---

CDlgStep6::CDlgStep6() : CWzDialog(IDD_WZ_STEP6, IDS_WZ_STEP6_TITLE) {}

BOOL CDlgStep6::OnInitDialog()
{
    CWzDialog::OnInitDialog();
    m_commit.SubclassDlgItem(IDC_WZ_COMMIT, this);
    m_projects.SubclassDlgItem(IDC_WZ_PROJECT, this);
    m_saveToFile.SubclassDlgItem(IDC_WZ_SAVE_TO_FILE, this);
    // Without a data manager connection there are no projects to choose from. The list stays empty
    // and hidden, and OnWizardFinish passes on an empty project name.
    if (srvlink2::CDataManager::IsConnected()) {
        m_projects.LoadProjects();
    } else {
        m_projects.ShowWindow(SW_HIDE);
        if (CWnd* pLabel = GetDlgItem(IDC_WZ_PROJECT_LABEL))
            pLabel->ShowWindow(SW_HIDE);
    }
    return TRUE;
}

void CDlgStep6::DoDataExchange(CDataExchange* pDX)
{
    CWzDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_WZ_STOP_AGENT, m_bStopAgent);
}

BOOL CDlgStep6::OnSetActive()
{
    if (m_pSheet != nullptr)
        m_pSheet->SetWizardButtons(PSWIZB_FINISH);
    // The check box label holds a "%s" for the agent's name. The pattern is kept, because after
    // the first visit the label shows "Stop A" instead of "Stop %s", and a second visit with agent
    // B could not be formatted from that.
    static CString strFormat;
    CString strText;
    GetDlgItemText(IDC_WZ_STOP_AGENT, strText);
    if (strFormat.IsEmpty() || strText.Find("%s") >= 0)
        strFormat = strText;
    CString strShown;
    strShown.Format(strFormat, m_pSheet != nullptr ? m_pSheet->GetAgentName().GetString() : "");
    SetDlgItemText(IDC_WZ_STOP_AGENT, strShown);
    return CWzDialog::OnSetActive();
}

// Parses the generated text into the importer, hands the choices to the sheet and asks it to
// close. The commit follows in CGenerateWizard::Close.
BOOL CDlgStep6::OnWizardFinish()
{
    UpdateData(TRUE);
    if (m_pSheet == nullptr)
        return FALSE;
    CString strProject;
    const int nSel = m_projects.GetCurSel();
    if (nSel >= 0)
        m_projects.GetLBText(nSel, strProject);
    if (const char* pszText = m_pSheet->GetGeneratedText()) {
        CBOImpExp* pImporter = m_pSheet->GetImporter();
        try {
            pImporter->ParseGenerated(pszText, strProject, 0);
        } catch (unsigned nCode) {
            if (nCode != 0) {
                m_commit.EnableWindow(FALSE);
                m_saveToFile.EnableWindow(FALSE);
                // The text is emptied after a failed import, so that OnCancel finds nothing left
                // to ask about.
                m_pSheet->SetGeneratedText("");
                const CString strText = WizardString(IDS_WZ_IMPORT_FAILED) + pImporter->GetErrorText(nCode) + ".";
                WizardBox(strText, IDS_WZ_CAPTION, MB_OK | MB_ICONERROR);
            }
        }
    }
    // Has to be set before the close, which is where the agent is terminated.
    if (CRZPXKAgent* pAgent = m_pSheet->GetAgent())
        pAgent->m_bNoRestart = m_bStopAgent != 0;
    // Stored before the close is posted, since Close reads the project and both options.
    m_pSheet->SetFinishChoices(strProject, m_saveToFile.GetCheck() == BST_CHECKED ? 1 : 0,
                               m_commit.GetCheck() == BST_CHECKED ? 1 : 0);
    m_pSheet->PostMessage(WM_BR_WIZCLOSE, 1, 0);
    return FALSE; // the sheet closes itself through WM_BR_WIZCLOSE
}

void CDlgStep6::OnCancel()
{
    // The question comes only if there is generated text to lose, and its default button is No.
    if (m_pSheet != nullptr && m_pSheet->GetGeneratedText() != nullptr && *m_pSheet->GetGeneratedText() != '\0') {
        if (WizardBox(WizardString(IDS_WZ_DISCARD_QUESTION), IDS_WZ_CAPTION, MB_YESNO | MB_DEFBUTTON2 | MB_ICONERROR) !=
            IDYES)
            return;
    }
    // CWzDialog::OnCancel ignores a cancel while the progress is exactly 5, the value left by page
    // 5. Marking this page raises it to 6, so the cancel goes through.
    MarkDone();
    CWzDialog::OnCancel();
}

} // namespace bowright
