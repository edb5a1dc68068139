/*
 * Shows a grid with one row per name, a compile check box and sometimes a second check box, and
 * asks for confirmation before the dialog closes with OK. The grid cells hold what the person sees
 * and m_pChecks holds the state: TakeChecks copies cells to state and ShowChecks copies state to
 * cells. SetData has to come before InitGrid, which runs while the dialog opens and leaves the
 * grid empty without it.
 */
#include <mapwrightclassicapp/cdlgcompileall.h>

#include "mapwrightclassicres.h"

#include <utilsprior/resourcedll.h>

#include <afx/msgbox.h>
#include <gridkit/cgridcontrol.h>
#include <gridkit/cgridrange.h>
#include <gridkit/cgridstyle.h>

namespace mapwrightclassic {

namespace {

constexpr int kHeaderWidth = 30;
constexpr int kCheckWidth = 50;
// What the name column leaves to the others, and the scroll bar's width
// once the rows do not all show.
constexpr int kOthersWithSecond = 130;
// The widths add up: 30 + 50 for the header and one check column, 30 + 50 + 50 = 130 with the
// second.
constexpr int kOthersWithout = 80;
constexpr int kScrollBarWidth = 21;
constexpr ROWCOL kRowsShown = 20;

} // namespace

// The grid keeps a pointer to the caller's data and ReadBack uses it again, so the data must
// outlive the grid.
void CGridCompileAll::SetData(CompileAllData& data)
{
    m_pData = &data;
    m_pChecks = std::make_unique<CompileAllChecks>(data);
}

void CGridCompileAll::InitGrid()
{
    if (!m_pChecks)
        return;
    const bool bSecond = HasSecondColumn();
    const auto nRows = static_cast<ROWCOL>(m_pChecks->RowCount());
    SetColCount(bSecond ? 3 : 2);
    CRect client;
    GetClientRect(&client);
    // With a client width of 500 and two check columns the name gets 500 - 130 = 370 pixels, or
    // 349 when more than 20 rows bring the scroll bar.
    int nNameWidth = client.Width() - (bSecond ? kOthersWithSecond : kOthersWithout);
    if (nRows > kRowsShown)
        nNameWidth -= kScrollBarWidth;
    SetColWidth(0, 0, kHeaderWidth);
    SetColWidth(kCompileCol, kCompileCol, kCheckWidth);
    SetStyleRange(CGridRange(0, kCompileCol), CGridStyle().SetValue(DllLoadString(IDS_COMPILE_COLUMN)));
    if (bSecond) {
        SetColWidth(2, 2, kCheckWidth);
        SetStyleRange(CGridRange(0, 2), CGridStyle().SetValue(DllLoadString(IDS_COMPILE_SECOND_COLUMN)));
    }
    SetColWidth(NameCol(), NameCol(), nNameWidth);
    SetStyleRange(CGridRange(0, NameCol()), CGridStyle().SetValue(DllLoadString(IDS_COMPILE_NAME_COLUMN)));
    SetRowCount(nRows);
    // Grid row 0 is the header, so data rows start at 1 while the names and checks count from 0;
    // hence r - 1 throughout.
    for (ROWCOL r = 1; r <= nRows; ++r) {
        SetStyleRange(CGridRange(r, kCompileCol), CGridStyle().SetControl(GRID_IDS_CTRL_CHECKBOX));
        if (bSecond)
            SetStyleRange(CGridRange(r, 2),
                          CGridStyle().SetControl(m_pChecks->HasSecondBox(r - 1) ? GRID_IDS_CTRL_CHECKBOX
                                                                                 : GRID_IDS_CTRL_STATIC));
        SetStyleRange(CGridRange(r, NameCol()),
                      CGridStyle().SetValue(m_pData->names[r - 1]).SetReadOnly(TRUE).SetControl(GRID_IDS_CTRL_STATIC));
    }
    // The check box cells have a control but no value yet; this gives them their first state.
    ShowChecks();
}

void CGridCompileAll::ShowChecks()
{
    for (ROWCOL r = 1; r <= m_pChecks->RowCount(); ++r) {
        SetValueRange(CGridRange(r, kCompileCol), m_pChecks->Compile(r - 1) ? "1" : "0");
        // A row without a second box keeps a static cell, which must not show a 0 or 1 as text.
        if (HasSecondColumn() && m_pChecks->HasSecondBox(r - 1))
            SetValueRange(CGridRange(r, 2), m_pChecks->Second(r - 1) ? "1" : "0");
    }
}

void CGridCompileAll::TakeChecks()
{
    for (ROWCOL r = 1; r <= m_pChecks->RowCount(); ++r) {
        m_pChecks->SetCompile(r - 1, GetValueRowCol(r, kCompileCol) == "1");
        if (HasSecondColumn())
            m_pChecks->SetSecond(r - 1, GetValueRowCol(r, 2) == "1");
    }
}

void CGridCompileAll::CheckAll()
{
    if (!m_pChecks)
        return;
    // The person's clicks live in the cells until taken over; without this, ShowChecks would write
    // back older state over them.
    TakeChecks();
    m_pChecks->CheckAll();
    ShowChecks();
}

void CGridCompileAll::ClearAll()
{
    if (!m_pChecks)
        return;
    TakeChecks();
    m_pChecks->ClearAll();
    ShowChecks();
}

void CGridCompileAll::ReadBack(int& nSecond, int& nCompile)
{
    // Both counts are set first, so a caller gets zeros when SetData was never called.
    nSecond = nCompile = 0;
    if (!m_pChecks)
        return;
    TakeChecks();
    m_pChecks->ReadBack(*m_pData, nSecond, nCompile);
    ShowChecks();
}

BEGIN_MESSAGE_MAP(CDlgCompileAll, CDialog)
    ON_BN_CLICKED(IDC_COMPILE_CHECK_ALL, OnCheckAll)
    ON_BN_CLICKED(IDC_COMPILE_CLEAR_ALL, OnClearAll)
END_MESSAGE_MAP()

CDlgCompileAll::CDlgCompileAll(CWnd* pParent) : CDialog(IDD_COMPILE_ALL, pParent) {}

BOOL CDlgCompileAll::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_grid.SubclassDlgItem(IDC_COMPILE_GRID, this);
    m_grid.InitGrid();
    return TRUE;
}

void CDlgCompileAll::OnCheckAll()
{
    m_grid.CheckAll();
}

void CDlgCompileAll::OnClearAll()
{
    m_grid.ClearAll();
}

void CDlgCompileAll::OnOK()
{
    int nSecond = 0, nCompile = 0;
    m_grid.ReadBack(nSecond, nCompile);
    const CompileAllConfirmation confirm = ConfirmCompileAll(nSecond, nCompile);
    // A message in place of a question ends the attempt, and the dialog stays open for another
    // choice.
    if (confirm.nMessage != 0) {
        AfxMessageBox(DllLoadString(confirm.nMessage), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The part about the second column is formatted first and then put into the question as its
    // second argument; it stays empty when there is no nPart.
    CString part;
    if (confirm.nPart != 0)
        part.Format(DllLoadString(confirm.nPart), nSecond);
    CString text;
    text.Format(DllLoadString(confirm.nQuestion), nCompile, part.GetString());
    if (AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    CDialog::OnOK();
}

} // namespace mapwrightclassic
