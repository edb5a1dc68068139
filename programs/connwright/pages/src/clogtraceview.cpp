/*
 * Edits the connector's logging and tracing settings, two alike halves served by one set of
 * helpers that take a Half of control ids or a bTrace flag. There is no copy in the view:
 * DoDataExchange binds the controls straight to the connector's settings, so UpdateData(TRUE)
 * changes the document and UpdateData(FALSE) shows it. Setting an edit text from code raises the
 * same notifications as typing, so m_bFilling is held true while controls are loaded and the
 * change handlers then return at once. ValidatePage checks both halves and then compares their
 * file names.
 */
#include <connwrightpages/clogtraceview.h>

#include "connwrightpagesres.h"
#include "pages_p.h"

#include <connwrightdoc/cconnwrightdoc.h>

#include <srvlink2/crzconnectorxml.h>

#include <afx/cdataexchange.h>
#include <afx/cfiledialog.h>
#include <afx/commctrl.h>
#include <afx/msgbox.h>
#include <afx/winmsg.h>

#include <cerrno>
#include <cstdlib>

using srvlink2::_S_ConnLogTrace;
using srvlink2::CRZConnectorXML;

namespace connwright {

namespace {

// Bounds both the text table and the selections that CorrectSize and RollSize accept, so a new
// unit needs a new text as well.
constexpr int kUnitCount = 4;
constexpr UINT kUnitTexts[kUnitCount] = {IDS_UNIT_1, IDS_UNIT_2, IDS_UNIT_3, IDS_UNIT_4};
// The folder must exist but the file need not, since a log may not have been written yet.
constexpr DWORD kBrowseFlags = OFN_HIDEREADONLY | OFN_SHOWHELP | OFN_PATHMUSTEXIST;
constexpr UINT kSameNameQuestion = MB_YESNO | MB_ICONQUESTION;
const char kSameNameText[] = "Log file name and Trace file name are the same. Log file settings will be used for "
                             "trace file. Would you like to continue?";
const char kSameNameRefused[] = "Log file name and Trace file name are same.";
const char kBadNameChars[] = "Log file name and Trace file name can contain only valid file name characters.";

int ResourceNumber(UINT nId)
{
    // A text without leading digits gives 0.
    return std::atoi(PageString(nId).GetString());
}

// The whole text as a 64-bit number; false when it is none (or beyond).
bool ParseWhole(const CString& strText, long long& nValue)
{
    const char* psz = strText.GetString();
    char* pEnd = nullptr;
    // strtoll sets errno on failure but does not clear it on success, so an old ERANGE would
    // otherwise reject a good number.
    errno = 0;
    const long long n = std::strtoll(psz, &pEnd, 10);
    // The three tests catch a text without digits, trailing characters such as in "12a", and a
    // number beyond 64 bits.
    if (pEnd == psz || *pEnd != '\0' || errno == ERANGE)
        return false;
    nValue = n;
    return true;
}

// The number a size text stands for: its leading digits (0 when none).
long long SizeValue(const CString& strText)
{
    errno = 0;
    const long long n = std::strtoll(strText.GetString(), nullptr, 10);
    // An overflowing number keeps its side: -1 when it is below the range, 4 * 1024 = 4096 when it
    // is above.
    return errno == ERANGE ? (n < 0 ? -1 : kUnitCount * 1024LL) : n;
}

bool HasBadNameChar(const CString& strName)
{
    // Colons and slashes pass, because the name may be a full path, as Browse stores it.
    return strName.FindOneOf("\"<>|") >= 0;
}

// The connector's logging or tracing settings; null without a connector.
_S_ConnLogTrace* LogTraceSettings(CConnwrightView& page, bool bTrace)
{
    CConnwrightDoc* pDoc = page.GetConnwrightDoc();
    CRZConnectorXML* pConnector = pDoc != nullptr ? pDoc->GetConnector() : nullptr;
    if (pConnector == nullptr)
        return nullptr;
    // The pointer leads into the connector itself, so whatever a caller writes through it changes
    // the document.
    return bTrace ? pConnector->GetTracing() : pConnector->GetLogging();
}

} // namespace

// The ids are matched to the members of Half by position, so both tables must keep the order in
// which Half declares them.
const CLogTraceView::Half CLogTraceView::kLog = {
    IDC_LOG_FILE,      IDC_LOG_BROWSE, IDC_LOG_TO_STDOUT, IDC_LOG_TO_FILE,  IDC_LOG_SIZE,
    IDC_LOG_SIZE_SPIN, IDC_LOG_UNIT,   IDC_LOG_UNLIMITED, IDC_LOG_ARCHIVES, IDC_LOG_ARCHIVES_SPIN};
const CLogTraceView::Half CLogTraceView::kTrace = {
    IDC_TRACE_FILE,      IDC_TRACE_BROWSE, IDC_TRACE_TO_STDOUT, IDC_TRACE_TO_FILE,  IDC_TRACE_SIZE,
    IDC_TRACE_SIZE_SPIN, IDC_TRACE_UNIT,   IDC_TRACE_UNLIMITED, IDC_TRACE_ARCHIVES, IDC_TRACE_ARCHIVES_SPIN};

// EN_UPDATE also arrives when code sets an edit text, so the size and archive handlers can be
// entered from within the page's own calls.
IMPLEMENT_DYNCREATE(CLogTraceView, CPagesView)

BEGIN_MESSAGE_MAP(CLogTraceView, CPagesView)
    ON_BN_CLICKED(IDC_LOG_BROWSE, OnBrowseLogFile)
    ON_BN_CLICKED(IDC_TRACE_BROWSE, OnBrowseTraceFile)
    ON_BN_CLICKED(IDC_LOG_UNLIMITED, OnUnlimitedClicked)
    ON_BN_CLICKED(IDC_TRACE_UNLIMITED, OnUnlimitedClicked)
    ON_NOTIFY(UDN_DELTAPOS, IDC_LOG_SIZE_SPIN, OnLogSizeSpin)
    ON_NOTIFY(UDN_DELTAPOS, IDC_TRACE_SIZE_SPIN, OnTraceSizeSpin)
    ON_BN_CLICKED(IDC_LOG_TO_STDOUT, OnLogDestinationClicked)
    ON_BN_CLICKED(IDC_LOG_TO_FILE, OnLogDestinationClicked)
    ON_BN_CLICKED(IDC_TRACE_TO_FILE, OnTraceDestinationClicked)
    ON_BN_CLICKED(IDC_TRACE_TO_STDOUT, OnTraceDestinationClicked)
    ON_EN_UPDATE(IDC_LOG_SIZE, OnLogSizeChanged)
    ON_EN_UPDATE(IDC_TRACE_SIZE, OnTraceSizeChanged)
    ON_CBN_SELCHANGE(IDC_LOG_UNIT, OnLogUnitChanged)
    ON_CBN_SELCHANGE(IDC_TRACE_UNIT, OnTraceUnitChanged)
    ON_EN_UPDATE(IDC_LOG_ARCHIVES, OnLogArchivesChanged)
    ON_EN_UPDATE(IDC_TRACE_ARCHIVES, OnTraceArchivesChanged)
END_MESSAGE_MAP()

CLogTraceView::CLogTraceView() : CPagesView(IDD_LOG_TRACE_PAGE) {}

CLogTraceView::~CLogTraceView() = default;

// Attaches the controls, sets the spin ranges and unit lists, and then loads the settings. The
// order matters: the base call must attach the controls before they can be set up, and the lists
// must be filled before the last exchange can select a unit.
void CLogTraceView::OnInitialUpdate()
{
    // Filling the controls is no change of the connector.
    const bool bWasFilling = m_bFilling;
    m_bFilling = true;
    // Puts the flag back on every way out, the early return included. The old value is restored
    // instead of false, so that nested fills do not end the outer one.
    struct Restore {
        bool& bFlag;
        bool bValue;
        ~Restore() { bFlag = bValue; }
    } restore{m_bFilling, bWasFilling};
    // The controls are attached by the form's own first exchange.
    CPagesView::OnInitialUpdate();
    if (m_logUnit.GetSafeHwnd() == nullptr)
        return;
    // The limits come from string resources and hold until ChangeUnit or RollSize replaces them
    // with 1 to kMaxSize.
    m_traceSizeSpin.SetRange32(ResourceNumber(IDS_TRACE_SIZE_LOWER), ResourceNumber(IDS_TRACE_SIZE_UPPER));
    m_logSizeSpin.SetRange32(ResourceNumber(IDS_LOG_SIZE_LOWER), ResourceNumber(IDS_LOG_SIZE_UPPER));
    m_traceArchivesSpin.SetRange32(ResourceNumber(IDS_TRACE_ARCHIVES_LOWER), ResourceNumber(IDS_TRACE_ARCHIVES_UPPER));
    m_logArchivesSpin.SetRange32(ResourceNumber(IDS_LOG_ARCHIVES_LOWER), ResourceNumber(IDS_LOG_ARCHIVES_UPPER));
    for (CComboBox* pUnit : {&m_logUnit, &m_traceUnit}) {
        pUnit->ResetContent();
        for (UINT nId : kUnitTexts)
            pUnit->AddString(PageString(nId));
        // The first unit is the fallback, since ExchangeHalf leaves the selection alone when no
        // item matches the stored unit.
        pUnit->SetCurSel(0);
    }
    const _S_ConnLogTrace* pLog = LogTraceSettings(*this, false);
    const _S_ConnLogTrace* pTrace = LogTraceSettings(*this, true);
    if (pLog != nullptr && pTrace != nullptr && pLog->maxSize == 0 && pTrace->maxSize == 0) {
        m_logSizeSpin.SetPos(512);
        m_traceSizeSpin.SetPos(512);
    }
    // The exchange within the base call ran before the unit lists were filled, so a second one is
    // needed to select the stored units.
    UpdateData(FALSE);
}

// Moves one half between controls and connector, in the direction given by pDX. The caller must
// have made sure that there is a connector, because the settings are dereferenced without a test.
void CLogTraceView::ExchangeHalf(CDataExchange* pDX, const Half& half, bool bTrace, CComboBox& unit)
{
    _S_ConnLogTrace& settings = *LogTraceSettings(*this, bTrace);
    DDX_Text(pDX, half.nFile, settings.fileName);
    DDX_Check(pDX, half.nToStdout, settings.toStdout);
    DDX_Check(pDX, half.nToFile, settings.toFile);
    DDX_Text(pDX, half.nSize, settings.maxSize);
    DDX_Text(pDX, half.nArchives, settings.archives);
    DDX_Check(pDX, half.nUnlimited, settings.unlimited);
    if (pDX->m_bSaveAndValidate) {
        const int nSel = unit.GetCurSel();
        // With nothing selected the stored unit is kept. Otherwise the full item text is stored,
        // which the search below finds again.
        if (nSel >= 0)
            unit.GetLBText(nSel, settings.sizeUnit);
    } else {
        for (int i = 0; i < unit.GetCount(); ++i) {
            CString strItem;
            unit.GetLBText(i, strItem);
            // The stored unit needs to be just the beginning of an item, in any case: "k" would
            // select the first item that starts with "K". An empty unit matches the first item.
            if (strItem.Left(settings.sizeUnit.GetLength()).CompareNoCase(settings.sizeUnit) == 0) {
                unit.SetCurSel(i);
                break;
            }
        }
    }
}

// Reads the settings and not the check boxes, so it has to run after ExchangeHalf has brought them
// up to date.
void CLogTraceView::EnableHalf(const Half& half, bool bTrace)
{
    const _S_ConnLogTrace& settings = *LogTraceSettings(*this, bTrace);
    const bool bFile = settings.toFile != 0;
    for (int nId : {half.nFile, half.nBrowse, half.nSize, half.nUnit, half.nUnlimited, half.nArchives, half.nSizeSpin,
                    half.nArchivesSpin})
        EnablePageItem(*this, nId, bFile);
    // A second pass narrows the first: with an unlimited size the size, unit and archive controls
    // are greyed again, while the file name, the browse button and the unlimited box stay usable.
    if (bFile)
        for (int nId : {half.nSize, half.nArchives, half.nSizeSpin, half.nArchivesSpin, half.nUnit})
            EnablePageItem(*this, nId, settings.unlimited == 0);
}

void CLogTraceView::DoDataExchange(CDataExchange* pDX)
{
    CPagesView::DoDataExchange(pDX);
    // DDX_Control attaches a member the first time and leaves it alone in later exchanges. It
    // comes before the connector test, so the controls are attached even without a connector.
    DDX_Control(pDX, IDC_LOG_UNIT, m_logUnit);
    DDX_Control(pDX, IDC_TRACE_UNIT, m_traceUnit);
    DDX_Control(pDX, IDC_TRACE_SIZE_SPIN, m_traceSizeSpin);
    DDX_Control(pDX, IDC_TRACE_ARCHIVES_SPIN, m_traceArchivesSpin);
    DDX_Control(pDX, IDC_LOG_SIZE_SPIN, m_logSizeSpin);
    DDX_Control(pDX, IDC_LOG_ARCHIVES_SPIN, m_logArchivesSpin);
    _S_ConnLogTrace* pLog = LogTraceSettings(*this, false);
    _S_ConnLogTrace* pTrace = LogTraceSettings(*this, true);
    if (pLog == nullptr || pTrace == nullptr)
        return;
    // Each save exchange marks the document, even when no value differs from before.
    if (pDX->m_bSaveAndValidate)
        GetConnwrightDoc()->SetModifiedFlag(TRUE);
    const bool bWasFilling = m_bFilling;
    // Loading switches the change handlers off; a save leaves the flag as it was.
    m_bFilling = m_bFilling || !pDX->m_bSaveAndValidate;
    struct Restore {
        bool& bFlag;
        bool bValue;
        ~Restore() { bFlag = bValue; }
    } restore{m_bFilling, bWasFilling};
    ExchangeHalf(pDX, kLog, false, m_logUnit);
    ExchangeHalf(pDX, kTrace, true, m_traceUnit);
    // Runs in both directions, so a clicked box greys or frees its controls right after
    // UpdateData(TRUE).
    EnableHalf(kLog, false);
    EnableHalf(kTrace, true);
}

void CLogTraceView::OnActivateView(BOOL bActivate, CView* /*pActivateView*/, CView* /*pDeactiveView*/)
{
    NoteActivation(bActivate);
}

bool CLogTraceView::SaveToConnector(CConnwrightDoc* /*pDoc*/)
{
    // The exchange writes to the connector itself, so nothing is left to copy and pDoc is not
    // needed.
    UpdateData(TRUE);
    AppendPageResult(IDS_LOG_TRACE_STORED);
    return true;
}

// Collects the faults of both halves before it returns, so the user sees them together. It can
// also change the trace settings, when the user agrees to share one file.
bool CLogTraceView::ValidatePage(CConnwrightDoc* /*pDoc*/)
{
    AppendPageResult(IDS_LOG_TRACE_CHECK);
    if (!UpdateData(TRUE))
        return false;
    _S_ConnLogTrace* pLog = LogTraceSettings(*this, false);
    _S_ConnLogTrace* pTrace = LogTraceSettings(*this, true);
    if (pLog == nullptr || pTrace == nullptr)
        return false;
    bool bResult = true;
    const struct {
        const _S_ConnLogTrace& settings;
        int nSizeId;
        UINT nNoSize;
        UINT nNoName;
    } halves[] = {{*pLog, IDC_LOG_SIZE, IDS_LOG_SIZE_MISSING, IDS_LOG_FILE_MISSING},
                  {*pTrace, IDC_TRACE_SIZE, IDS_TRACE_SIZE_MISSING, IDS_TRACE_FILE_MISSING}};
    for (const auto& half : halves) {
        // A half that writes no file needs neither a size nor a name.
        if (half.settings.toFile == 0)
            continue;
        CString strSize;
        GetDlgItemText(half.nSizeId, strSize);
        long long nSize = -1;
        // Just a text that reads as zero is reported here, such as "0" or "00", and an unlimited
        // size makes zero acceptable.
        if (ParseWhole(strSize, nSize) && nSize == 0 && half.settings.unlimited == 0) {
            AppendPageResult(half.nNoSize);
            bResult = false;
        }
        if (half.settings.fileName.IsEmpty()) {
            AppendPageResult(half.nNoName);
            bResult = false;
        }
    }
    // Names are compared when both halves write to a named file. The pair STDOUT and STDOUT, in
    // capitals, is exempt.
    if (pLog->toFile != 0 && pTrace->toFile != 0 && !pLog->fileName.IsEmpty() && !pTrace->fileName.IsEmpty() &&
        !(pLog->fileName == "STDOUT" && pTrace->fileName == "STDOUT")) {
        // Case is ignored, so "App.log" and "app.LOG" count as one file.
        if (pLog->fileName.CompareNoCase(pTrace->fileName) == 0) {
            if (AfxMessageBox(kSameNameText, kSameNameQuestion) == IDYES) {
                pTrace->maxSize = pLog->maxSize;
                pTrace->sizeUnit = pLog->sizeUnit;
                pTrace->archives = pLog->archives;
                pTrace->unlimited = pLog->unlimited;
                // Shows the values just copied. Without it the controls would keep the old trace
                // values, and the UpdateData(TRUE) in SaveToConnector would write those back over
                // the copy.
                UpdateData(FALSE);
            } else {
                AppendPageResult(CString(kSameNameRefused));
                bResult = false;
            }
        } else if (HasBadNameChar(pLog->fileName) || HasBadNameChar(pTrace->fileName)) {
            AppendPageResult(CString(kBadNameChars));
            bResult = false;
        }
    }
    return bResult;
}

// Forces a typed size into range at each edit. With five or more characters it beeps and takes
// 1023, so "20000" becomes "1023". Otherwise a size above kMaxSize becomes 512 in the first unit
// and 1023 in the others, and only the others raise zero or less to 1. An empty text is left
// alone, so the user can clear the field and type anew.
void CLogTraceView::CorrectSize(int nSizeId, CComboBox& unit)
{
    if (m_bFilling)
        return;
    CString strText;
    GetDlgItemText(nSizeId, strText);
    // An edit notification can come before the first exchange has attached the unit list.
    if (unit.GetSafeHwnd() == nullptr)
        return;
    const int nSel = unit.GetCurSel();
    if (nSel < 0 || nSel >= kUnitCount)
        return;
    CString strNew = strText;
    if (strText.GetLength() > 4) {
        PageBeep(640, 40);
        strNew = "1023";
    } else if (nSel == 0) {
        if (!strText.IsEmpty() && SizeValue(strText) > kMaxSize)
            strNew = "512";
    } else if (!strText.IsEmpty()) {
        const long long n = SizeValue(strText);
        if (n <= 0)
            strNew = "1";
        else if (n > kMaxSize)
            strNew = "1023";
    }
    // Ends the recursion: SetDlgItemText below raises EN_UPDATE and enters this method again,
    // until the text needs no further change. An acceptable text is not stored here but waits for
    // the next UpdateData(TRUE).
    if (strNew == strText)
        return;
    SetDlgItemText(nSizeId, strNew);
    UpdateData(TRUE);
}

void CLogTraceView::OnLogSizeChanged()
{
    CorrectSize(IDC_LOG_SIZE, m_logUnit);
}

void CLogTraceView::OnTraceSizeChanged()
{
    CorrectSize(IDC_TRACE_SIZE, m_traceUnit);
}

// Starts the size afresh when the user picks a unit, as the old number would mean a different
// size: 512 in the first unit, 1 in the others. The exchange then stores size and unit together.
void CLogTraceView::ChangeUnit(int nSizeId, CComboBox& unit, CSpinButtonCtrl& spin)
{
    if (m_bFilling)
        return;
    const int nSel = unit.GetCurSel();
    if (nSel < 0)
        return;
    spin.SetRange32(1, kMaxSize);
    SetDlgItemText(nSizeId, nSel == 0 ? "512" : "1");
    UpdateData(TRUE);
}

void CLogTraceView::OnLogUnitChanged()
{
    ChangeUnit(IDC_LOG_SIZE, m_logUnit, m_logSizeSpin);
}

void CLogTraceView::OnTraceUnitChanged()
{
    ChangeUnit(IDC_TRACE_SIZE, m_traceUnit, m_traceSizeSpin);
}

// Carries the size over into the neighbouring unit when the spin button would leave the range. At
// kMaxSize a step of +1 selects the next unit; at 1 a step of -1 gives 0 and selects the previous
// one. At either end of the list the unit stays.
void CLogTraceView::RollSize(NMHDR* pNMHDR, CComboBox& unit, CSpinButtonCtrl& spin)
{
    const auto* pUpDown = reinterpret_cast<const NMUPDOWN*>(pNMHDR);
    const int nSel = unit.GetCurSel();
    // UDN_DELTAPOS arrives before the move, so iPos is still the old position and the target has
    // to be worked out.
    const int nTarget = pUpDown->iPos + pUpDown->iDelta;
    int nNext = -1;
    if (pUpDown->iDelta > 0 && nTarget > kMaxSize)
        nNext = nSel + 1;
    else if (pUpDown->iDelta < 0 && nTarget < 1)
        nNext = nSel - 1;
    // Selecting the unit here leaves the size text as it is.
    if (nSel >= 0 && nNext >= 0 && nNext < kUnitCount && nNext < unit.GetCount()) {
        // SetCurSel sends no CBN_SELCHANGE, so ChangeUnit does not run and reset the size.
        unit.SetCurSel(nNext);
        spin.SetRange32(1, kMaxSize);
    }
}

// The result 0 lets the spin button go on with its own move after the unit has been adjusted.
void CLogTraceView::OnLogSizeSpin(NMHDR* pNMHDR, LRESULT* pResult)
{
    RollSize(pNMHDR, m_logUnit, m_logSizeSpin);
    *pResult = 0;
}

void CLogTraceView::OnTraceSizeSpin(NMHDR* pNMHDR, LRESULT* pResult)
{
    RollSize(pNMHDR, m_traceUnit, m_traceSizeSpin);
    *pResult = 0;
}

// Keeps the archive count to two characters, so "123" becomes "12". The document is marked as
// changed here, but the number reaches the settings with the next UpdateData(TRUE).
void CLogTraceView::CutArchives(int nArchivesId, CSpinButtonCtrl& spin)
{
    if (m_bFilling)
        return;
    CString strText;
    GetDlgItemText(nArchivesId, strText);
    if (strText.GetLength() > 2)
        SetDlgItemText(nArchivesId, strText.Left(2));
    // Until the first exchange has attached the spin button, an update does not come from the user
    // and must not mark the document.
    if (spin.GetSafeHwnd() != nullptr)
        if (CConnwrightDoc* pDoc = GetConnwrightDoc())
            pDoc->SetModifiedFlag(TRUE);
}

void CLogTraceView::OnLogArchivesChanged()
{
    CutArchives(IDC_LOG_ARCHIVES, m_logArchivesSpin);
}

void CLogTraceView::OnTraceArchivesChanged()
{
    CutArchives(IDC_TRACE_ARCHIVES, m_traceArchivesSpin);
}

void CLogTraceView::DestinationClicked(bool bTrace)
{
    // Stores both halves and, through EnableHalf, frees or greys the file controls for the new
    // choice.
    UpdateData(TRUE);
    const _S_ConnLogTrace* pSettings = LogTraceSettings(*this, bTrace);
    if (pSettings != nullptr && pSettings->toStdout == 0 && pSettings->toFile == 0)
        UpdateData(FALSE);
}

void CLogTraceView::OnLogDestinationClicked()
{
    DestinationClicked(false);
}

void CLogTraceView::OnTraceDestinationClicked()
{
    DestinationClicked(true);
}

void CLogTraceView::OnUnlimitedClicked()
{
    // One handler serves both boxes, because an exchange covers both halves.
    UpdateData(TRUE);
}

// Lets the user choose a file and stores its full path in the settings of the chosen half;
// cancelling changes nothing.
void CLogTraceView::Browse(bool bTrace)
{
    // The filter is made of pairs of description and pattern parted by bars, and a double bar ends
    // it.
    const CString strFilter = PageString(bTrace ? IDS_TRACE_FILES_FILTER : IDS_LOG_FILES_FILTER) +
                              (bTrace ? " | *.trc|" : " | *.log|") + PageString(IDS_ALL_FILES_FILTER) + " |*.*||";
    const CString strTitle = PageString(bTrace ? IDS_TRACE_BROWSE_TITLE : IDS_LOG_BROWSE_TITLE);
    CFileDialog dlg(FALSE, bTrace ? ".trc" : ".log", nullptr, kBrowseFlags, strFilter, this);
    // The dialog keeps just the pointer, so strTitle must be a named string that lives until
    // DoModal returns.
    dlg.m_ofn.lpstrTitle = strTitle;
    if (dlg.DoModal() != IDOK)
        return;
    _S_ConnLogTrace* pSettings = LogTraceSettings(*this, bTrace);
    if (pSettings == nullptr)
        return;
    pSettings->fileName = dlg.GetPathName();
    // Set by hand, because the loading exchange that follows does not mark the document.
    GetConnwrightDoc()->SetModifiedFlag(TRUE);
    UpdateData(FALSE);
}

void CLogTraceView::OnBrowseLogFile()
{
    Browse(false);
}

void CLogTraceView::OnBrowseTraceFile()
{
    Browse(true);
}

} // namespace connwright
