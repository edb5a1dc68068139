/*
 * Carries a page-setup record into the dialog's controls and, on OK, out of them into a second
 * record. OnInitDialog attaches the margin fields, fills the controls and only then sets what is
 * enabled, since that is worked out from the boxes themselves. Later clicks just repeat the
 * matching enabling step. The record given in is only read, so the caller's settings stay as they
 * were until it takes the new one.
 */
#include <relkeeperview/cdlgprintpagesetup.h>

#include <utils/ztfuncs.h>

#include <afx/ccmdtarget.h>
#include <afx/winmsg.h>

#include <cstdlib>

namespace relkeeper {

// The OK and Cancel buttons have ids of their own, not IDOK and IDCANCEL, so without their entries
// here a click on them would not reach OnOK or OnCancel.
BEGIN_MESSAGE_MAP(CDlgPrintPageSetup, CDialog)
    ON_BN_CLICKED(kFitColumns, OnFitClicked)
    ON_BN_CLICKED(kReduceFont, OnFitClicked)
    ON_BN_CLICKED(kPrintableArea, OnMarginsClicked)
    ON_BN_CLICKED(kMargins, OnMarginsClicked)
    ON_BN_CLICKED(kGrid, OnGridClicked)
    ON_BN_CLICKED(kOkButton, OnOkButton)
    ON_BN_CLICKED(kCancelButton, OnCancelButton)
END_MESSAGE_MAP()

namespace {

// Left, right, top, bottom: m_margins and the margin arrays in RecordToControls and
// ControlsToRecord follow the same order, and changing one alone would swap margins.
constexpr UINT kMarginIds[4] = {CDlgPrintPageSetup::kLeft, CDlgPrintPageSetup::kRight, CDlgPrintPageSetup::kTop,
                                CDlgPrintPageSetup::kBottom};

} // namespace

CDlgPrintPageSetup::CDlgPrintPageSetup(CWnd* pParent) : CDialog(IDD, pParent)
{
    for (CLiEdit& edit : m_margins)
        edit.SetLieFilter(LIEDIT_NUMERIC | LIEDIT_DECIMAL);
}

CDlgPrintPageSetup::~CDlgPrintPageSetup() = default;

// Only the pointer is kept, so the record has to live until OnInitDialog has read it.
const CRkpPageSetup* CDlgPrintPageSetup::SetRecord(const CRkpPageSetup* pRecord)
{
    const CRkpPageSetup* pPrevious = m_pRecord;
    m_pRecord = pRecord;
    return pPrevious;
}

// 0 is unchecked, 1 checked and 2 the third state, "ask"; the record stores these numbers
// unchanged.
int CDlgPrintPageSetup::State(UINT nId) const
{
    return static_cast<int>(IsDlgButtonChecked(static_cast<int>(nId)));
}

// Needs a record; OnInitDialog calls it only when there is one.
void CDlgPrintPageSetup::RecordToControls(std::array<int, 13>& states)
{
    const CRkpPageSetup& r = *m_pRecord;
    // The entries stand in the order of kStateControls. The margins button is the complement of
    // the printable area, so exactly one of the two is chosen when the flag is 0 or 1. The last
    // three are the grid's and are set below.
    states = {r.bHeadingsEveryPage,
              r.nFitColumns,
              r.nReduceFont,
              r.bAskFinal,
              r.nApplyWidths,
              r.bTitleEveryPage,
              r.bPageNumbers,
              r.bPreviewAtTop,
              r.bPrintableArea,
              1 - r.bPrintableArea,
              0,
              0,
              0};
    // The grid box with its two sub-boxes from h + 2 v: both lines on show
    // the grid box alone (neither sub-box chosen means both).
    switch ((r.bRowLines ? 1 : 0) + 2 * (r.bColumnLines ? 1 : 0)) {
    case 1: states[10] = 1, states[11] = 1; break;
    case 2: states[10] = 1, states[12] = 1; break;
    case 3: states[10] = 1; break;
    default: break;
    }
    const double margins[4] = {r.dLeft, r.dRight, r.dTop, r.dBottom};
    for (int i = 0; i < 4; ++i) {
        char text[64];
        ftoa(margins[i], text);
        SetDlgItemText(static_cast<int>(kMarginIds[i]), text);
    }
}

// Every control is read, disabled ones too, so margins typed earlier survive a switch to the
// printable area. A new record not yet taken is overwritten.
void CDlgPrintPageSetup::ControlsToRecord()
{
    if (m_pNewRecord == nullptr)
        m_pNewRecord = std::make_unique<CRkpPageSetup>();
    CRkpPageSetup& r = *m_pNewRecord;
    r.bHeadingsEveryPage = State(kHeadingsEveryPage);
    r.nFitColumns = State(kFitColumns);
    r.nReduceFont = State(kReduceFont);
    r.bAskFinal = State(kAskFinal);
    r.nApplyWidths = State(kApplyWidths);
    r.bTitleEveryPage = State(kTitleEveryPage);
    r.bPageNumbers = State(kPageNumbers);
    r.bPreviewAtTop = State(kPreviewAtTop);
    r.bPrintableArea = State(kPrintableArea);
    r.bRowLines = State(kRowLines);
    r.bColumnLines = State(kColumnLines);
    // Undoes the grid coding of RecordToControls: the grid box with neither sub-box, or with both,
    // gives both lines, while a single sub-box leaves just its own line.
    if (State(kGrid) && r.bRowLines == r.bColumnLines)
        r.bRowLines = r.bColumnLines = 1;
    double* margins[4] = {&r.dLeft, &r.dRight, &r.dTop, &r.dBottom};
    for (int i = 0; i < 4; ++i) {
        CString strText;
        // An empty field reads as 0.
        GetDlgItemText(static_cast<int>(kMarginIds[i]), strText);
        *margins[i] = std::atof(strText.GetString());
    }
}

BOOL CDlgPrintPageSetup::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (int i = 0; i < 4; ++i)
        m_margins[i].SubclassDlgItem(kMarginIds[i], this);
    // Without a record all boxes start unchecked and the margin texts stay as the template has
    // them.
    std::array<int, 13> states{};
    if (m_pRecord != nullptr)
        RecordToControls(states);
    for (std::size_t i = 0; i < kStateControls.size(); ++i)
        CheckDlgButton(static_cast<int>(kStateControls[i]), static_cast<UINT>(states[i]));
    // CheckDlgButton sends no click message, so the handlers have not run and the enabling must be
    // done here.
    EnableFitting();
    EnableMargins();
    EnableGrid();
    return TRUE;
}

// With fitting on "ask" (2), bFit is false and all three dependent boxes are greyed. They keep
// their check marks, which ControlsToRecord still stores. The final question needs both fitting
// and the reduced font at a plain "yes".
void CDlgPrintPageSetup::EnableFitting()
{
    // The third state (ask) is no "yes": what depends on fitting waits for it.
    const bool bFit = State(kFitColumns) == BST_CHECKED;
    const bool bFont = State(kReduceFont) == BST_CHECKED;
    if (CWnd* p = GetDlgItem(static_cast<int>(kReduceFont)))
        p->EnableWindow(bFit);
    if (CWnd* p = GetDlgItem(static_cast<int>(kApplyWidths)))
        p->EnableWindow(bFit);
    if (CWnd* p = GetDlgItem(static_cast<int>(kAskFinal)))
        p->EnableWindow(bFit && bFont);
}

void CDlgPrintPageSetup::EnableMargins()
{
    const bool bMargins = State(kMargins) == BST_CHECKED;
    for (const UINT nId : kMarginIds)
        if (CWnd* p = GetDlgItem(static_cast<int>(nId)))
            p->EnableWindow(bMargins);
}

// Unlike the fitting boxes, the sub-boxes are cleared when the grid goes off: ControlsToRecord
// stores them whatever the grid box says, and a mark left behind would still give lines.
void CDlgPrintPageSetup::EnableGrid()
{
    const bool bGrid = State(kGrid) != BST_UNCHECKED;
    for (const UINT nId : {kRowLines, kColumnLines}) {
        if (!bGrid)
            CheckDlgButton(static_cast<int>(nId), BST_UNCHECKED);
        if (CWnd* p = GetDlgItem(static_cast<int>(nId)))
            p->EnableWindow(bGrid);
    }
}

void CDlgPrintPageSetup::OnFitClicked()
{
    EnableFitting();
}

void CDlgPrintPageSetup::OnMarginsClicked()
{
    EnableMargins();
}

void CDlgPrintPageSetup::OnGridClicked()
{
    EnableGrid();
}

void CDlgPrintPageSetup::OnOK()
{
    // The controls are read before EndDialog, while their windows still exist.
    ControlsToRecord();
    EndDialog(IDOK);
}

void CDlgPrintPageSetup::OnOkButton()
{
    OnOK();
}

void CDlgPrintPageSetup::OnCancelButton()
{
    OnCancel();
}

} // namespace relkeeper
