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

#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

namespace bowright {

using srvlink2::CRZPXKAgent;

namespace {

constexpr UINT_PTR kWaitTimer = 0x4500;
constexpr long kGetAllObjects = 666666666;
constexpr unsigned kProtocolOnRequest = 1;
constexpr unsigned kErrorIcon = 0x10;
constexpr unsigned kInformationIcon = 0x40;

BOPropertyQuestion& Question()
{
    static BOPropertyQuestion question;
    return question;
}

} // namespace

void SetBOPropertyQuestion(BOPropertyQuestion question)
{
    Question() = std::move(question);
}

// --- CDlgStep5 ---

BEGIN_MESSAGE_MAP(CDlgStep5, CWzDialog)
    ON_MESSAGE(WM_BR_STEPGENERATE, OnStepGenerate)
    ON_MESSAGE(WM_BR_STEPTIMEOUT, OnStepTimeout)
    ON_MESSAGE(srvlink2::WM_PXK_PROPERTIES_WANTED, OnPropertiesWanted)
    ON_MESSAGE(srvlink2::WM_PXK_SPECS_READY, OnSpecsReady)
    ON_MESSAGE(srvlink2::WM_PXK_CONTENT_COMPLETE, OnContentComplete)
    ON_MESSAGE(srvlink2::WM_PXK_MESSAGE_SHOWN, OnMessageShown)
    ON_WM_TIMER()
END_MESSAGE_MAP()

CDlgStep5::CDlgStep5() : CWzDialog(IDD_WZ_STEP5, IDS_WZ_STEP5_TITLE) {}

CDlgStep5::~CDlgStep5() = default;

BOOL CDlgStep5::OnInitDialog()
{
    CWzDialog::OnInitDialog();
    m_animation.SubclassDlgItem(IDC_WZ_ANIMATION, this);
    m_status.SubclassDlgItem(IDC_WZ_STATUS, this);
    m_animation.Open(202);
    return TRUE;
}

CString CDlgStep5::GetStatus()
{
    CString strText;
    if (m_status.GetSafeHwnd() != nullptr)
        m_status.GetWindowText(strText);
    return strText;
}

CString CDlgStep5::SetStatus(const CString& strText)
{
    const CString strFormer = GetStatus();
    if (m_status.GetSafeHwnd() != nullptr)
        m_status.SetWindowText(strText);
    return strFormer;
}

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

BOOL CDlgStep5::OnSetActive()
{
    if (m_pSheet != nullptr) {
        if (CRZPXKAgent* pAgent = m_pSheet->GetAgent(); pAgent != nullptr && pAgent->m_pListener != nullptr) {
            pAgent->m_pListener->SetEventHandler(GetSafeHwnd());
            pAgent->m_pListener->m_pReceiver = this;
        }
        m_pSheet->SetWizardButtons(0);
        if (CWnd* pNext = m_pSheet->GetDlgItem(static_cast<int>(kWizNext)))
            pNext->SetWindowText(WizardString(IDS_WZ_GENERATE));
    }
    m_bGenerating = 1;
    PostMessage(WM_BR_STEPGENERATE);
    return CWzDialog::OnSetActive();
}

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

void CDlgStep5::CancelWizard()
{
    if (m_pSheet != nullptr)
        m_pSheet->PostMessage(WM_BR_WIZCLOSE, 2, 0);
}

LRESULT CDlgStep5::OnWizardNext()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!m_bGenerating) {
        MarkDone();
        return 0;
    }
    CRZPXKAgent* pAgent = m_pSheet != nullptr ? m_pSheet->GetAgent() : nullptr;
    auto* pPage4 = m_pSheet != nullptr ? dynamic_cast<CDlgStep4*>(m_pSheet->GetPage(3)) : nullptr;
    if (pAgent == nullptr || pPage4 == nullptr)
        return -1;
    CArray<CString, CString> names;
    CStringArray items;
    for (INT_PTR i = 0; i < pPage4->GetObjectPaths().GetSize(); ++i) {
        names.Add(pPage4->GetObjectPaths()[i]);
        items.Add(pPage4->GetObjectPaths()[i]);
    }
    SetStatus(WizardString(IDS_WZ_STATUS_GENERATING));
    m_animation.Play(0, 0xFFFF, static_cast<UINT>(-1));
    StartWaitTimer();
    unsigned nResult = 0;
    if (pAgent->m_metaData.m_strVersion != "2.0.0") {
        nResult = pAgent->GenerateSpecs(names);
    } else {
        const CDWordArray& content = pAgent->m_metaData.m_supportedContent;
        for (INT_PTR i = 0; i < content.GetSize(); ++i) {
            const auto type = static_cast<srvlink2::_ContentType>(content[i] >> 16);
            if (pAgent->m_metaData.GetContentProtocol(type) == kProtocolOnRequest)
                if (const unsigned n = pAgent->RequestContent(type, items); n != 0)
                    nResult = n;
        }
    }
    if (nResult != 0) {
        GenerationStopped();
        const CString strText =
            nResult == srvlink2::PXK_REMOTE_ERROR ? pAgent->GetLastErrorMessage() : AgentResultMessage(nResult);
        WizardBox(strText + WizardString(IDS_WZ_GENERATE_FAILED), IDS_WZ_CAPTION, MB_OK | MB_ICONERROR);
        CancelWizard();
    }
    m_bGenerating = 0;
    return -1;
}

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

LRESULT CDlgStep5::OnPropertiesWanted(WPARAM wParam, LPARAM lParam)
{
    return OnBOPropertyRequest(reinterpret_cast<const char*>(wParam), reinterpret_cast<const char*>(lParam));
}

LRESULT CDlgStep5::OnBOPropertyRequest(const char* pszFirst, const char* pszSecond)
{
    StopWaitTimer();
    const CString strFormer = SetStatus(WizardString(IDS_WZ_STATUS_QUESTION));
    CRZPXKAgent* pAgent = m_pSheet != nullptr ? m_pSheet->GetAgent() : nullptr;
    if (pAgent == nullptr || pAgent->m_pListener == nullptr)
        return 0;
    const CString strCaption = WizardString(IDS_WZ_PROPERTY_QUESTION) + " - " + (pszFirst ? pszFirst : "");
    const CString strText = pszSecond ? pszSecond : "";
    srvlink2::AgentPropArray& props = pAgent->m_pListener->GetProperties();
    if (Question())
        Question()(props, strCaption, strText, this);
    else {
        CBOPropQuestionDlg dlg(props, strCaption, strText, this);
        dlg.DoModal();
    }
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

LRESULT CDlgStep5::OnSpecsReady(WPARAM wParam, LPARAM)
{
    StoreSpecs(reinterpret_cast<const char*>(wParam), 0);
    return 0;
}

void CDlgStep5::StoreSpecs(const char* pszText, int bMoreExpected)
{
    if (m_pSheet != nullptr)
        m_pSheet->SetGeneratedText(pszText);
    if (!bMoreExpected)
        GenerationDone();
}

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
    const int fd = ::open(strPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    bool bWritten = fd >= 0;
    int nError = bWritten ? 0 : errno;
    for (unsigned nDone = 0; bWritten && nDone < nLength;) {
        const ssize_t n = ::write(fd, pBytes + nDone, nLength - nDone);
        if (n <= 0) {
            bWritten = false;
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
        if (nError == ENOENT && ::stat(strFolder, &st) != 0)
            strText.Format(WizardString(IDS_WZ_FOLDER_MISSING), strName.GetString(), strFolder.GetString());
        else
            strText.Format(WizardString(IDS_WZ_FILE_NOT_WRITTEN), strName.GetString(), strFolder.GetString(),
                           std::strerror(nError));
        WizardBox(strText, IDS_WZ_CAPTION, MB_OK | MB_ICONERROR);
    }
    return bWritten;
}

LRESULT CDlgStep5::OnContentComplete(WPARAM wParam, LPARAM lParam)
{
    CRZPXKAgent* pAgent = m_pSheet != nullptr ? m_pSheet->GetAgent() : nullptr;
    const auto type = static_cast<srvlink2::_ContentType>(wParam);
    if (pAgent == nullptr || !pAgent->ContentIsExpected(type))
        return 0;
    if (type == srvlink2::CT_BUSINESS_OBJECT) {
        CString strName;
        unsigned char* pBytes = nullptr;
        unsigned nLength = 0;
        if (pAgent->GetContent(type, kGetAllObjects, strName, pBytes, nLength) == 0 && pBytes != nullptr) {
            const CString strText(reinterpret_cast<const char*>(pBytes), static_cast<int>(nLength));
            StoreSpecs(strText, 1);
        }
        delete[] pBytes;
    } else if (type == srvlink2::CT_BINARY_FILE) {
        CString strFolder;
        if (srvlink2::AgentProperty* pProp =
                m_pSheet->GetAgentProps() ? m_pSheet->GetAgentProps()->FindProperty("File destination") : nullptr;
            pProp != nullptr && !pProp->m_actualValues.IsEmpty())
            strFolder = pProp->m_actualValues[0];
        const unsigned long nCount = srvlink2::PxkContentCount(lParam);
        for (unsigned long i = 0; i < nCount && i < 100000; ++i) {
            CString strName;
            unsigned char* pBytes = nullptr;
            unsigned nLength = 0;
            const unsigned nResult = pAgent->GetContent(type, static_cast<long>(i), strName, pBytes, nLength);
            if (nResult == srvlink2::PXK_REMOTE_ERROR)
                WizardBox(pAgent->GetLastErrorMessage(), IDS_WZ_CAPTION, MB_OK);
            else if (nResult == 0)
                WriteBinaryItem(strFolder, strName, pBytes, nLength);
            delete[] pBytes;
        }
    }
    if (pAgent->CompleteOnAddContent(type))
        GenerationDone();
    return 0;
}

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

void CDlgStep5::GenerationStopped()
{
    StopWaitTimer();
    m_animation.Stop();
    SetStatus(WizardString(IDS_WZ_STATUS_STOPPED));
}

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
    if (result == IDRETRY && (flags & 1) && m_pSheet != nullptr)
        m_pSheet->SetWizardButtons(PSWIZB_BACK);
    if (!(flags & kErrorIcon))
        StartWaitTimer();
}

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

LRESULT CDlgStep5::OnStepTimeout(WPARAM, LPARAM)
{
    StopWaitTimer();
    CString strText;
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
                m_pSheet->SetGeneratedText("");
                const CString strText = WizardString(IDS_WZ_IMPORT_FAILED) + pImporter->GetErrorText(nCode) + ".";
                WizardBox(strText, IDS_WZ_CAPTION, MB_OK | MB_ICONERROR);
            }
        }
    }
    if (CRZPXKAgent* pAgent = m_pSheet->GetAgent())
        pAgent->m_bNoRestart = m_bStopAgent != 0;
    m_pSheet->SetFinishChoices(strProject, m_saveToFile.GetCheck() == BST_CHECKED ? 1 : 0,
                               m_commit.GetCheck() == BST_CHECKED ? 1 : 0);
    m_pSheet->PostMessage(WM_BR_WIZCLOSE, 1, 0);
    return FALSE; // the sheet closes itself through WM_BR_WIZCLOSE
}

void CDlgStep6::OnCancel()
{
    if (m_pSheet != nullptr && m_pSheet->GetGeneratedText() != nullptr && *m_pSheet->GetGeneratedText() != '\0') {
        if (WizardBox(WizardString(IDS_WZ_DISCARD_QUESTION), IDS_WZ_CAPTION, MB_YESNO | MB_DEFBUTTON2 | MB_ICONERROR) !=
            IDYES)
            return;
    }
    MarkDone();
    CWzDialog::OnCancel();
}

} // namespace bowright
