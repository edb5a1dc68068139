/*
 * Lets the user mark templates for compiling and re-saving, working on three parallel arrays that
 * belong to the caller. SetData hands the pointers to the grid before the dialog runs,
 * OnInitDialog subclasses the grid control and populates it, and grid row n then stands for array
 * index n - 1. What the user checks stays in the grid cells until OnOK calls GetCounts, which
 * writes it back to the arrays and counts it. Choosing another project switches the server's
 * current project and refills the same arrays through SetNames, so the arrays must outlive the
 * dialog.
 */
#include <flowwrightdialogs/cdlgcompileall.h>

#include "dialogs_p.h"
#include "flowwrightdialogsres.h"

#include <flowwrightdiagram/cflowwrightdiagramhost.h>
#include <flowwrightserver/cztserver.h>

#include <afx/crect.h>
#include <afx/msgbox.h>
#include <afx/winmsg.h>

#include <gridkit/cgridcontrol.h>
#include <gridkit/cgridrange.h>
#include <gridkit/cgridstyle.h>
#include <gridkit/cgridunlock.h>

#include <cstdlib>

namespace flowwright {
namespace {

constexpr int kRowHeaderWidth = 30;
constexpr int kCheckColumnWidth = 50;

} // namespace

// ---- the grid ----

void CGridCompileAll::SetData(CStringArray* pNames, CWordArray* pCompile, CWordArray* pResave)
{
    m_pNames = pNames;
    m_pCompile = pCompile;
    m_pResave = pResave;
    // The re-save array alone sets the row count, so the other two may be shorter: with 3 re-save
    // flags and 2 names, Populate shows a third row with an empty name.
    m_nRows = pResave != nullptr ? static_cast<int>(pResave->GetSize()) : 0;
    m_bResaveShown = false;
    for (int i = 0; i < m_nRows; ++i)
        if ((*pResave)[i] != 0)
            m_bResaveShown = true;
}

void CGridCompileAll::SetNames(const CStringArray& names)
{
    if (m_pNames == nullptr || m_pCompile == nullptr || m_pResave == nullptr)
        return;
    // The caller may pass the very array the grid points at; it already holds the names then and
    // is not copied onto itself.
    if (&names != m_pNames)
        m_pNames->Copy(names);
    const INT_PTR nCount = names.GetSize();
    m_pCompile->SetSize(nCount);
    m_pResave->SetSize(nCount);
    for (INT_PTR i = 0; i < nCount; ++i) {
        (*m_pCompile)[i] = 1;
        (*m_pResave)[i] = 0;
    }
    // Both fields have to be set before Populate, which takes the column layout and the scroll bar
    // allowance from them.
    m_nRows = static_cast<int>(nCount);
    m_bResaveShown = false;
    Populate();
}

void CGridCompileAll::InitGrid()
{
    EnableUndo(FALSE);
    Populate();
}

void CGridCompileAll::Populate()
{
    const CString strCompile = DialogsString(IDS_COMPILE_COLUMN);
    const CString strResave = DialogsString(IDS_RESAVE_COLUMN);
    const CString strName = DialogsString(IDS_TEMPLATE_COLUMN);
    CRect client;
    if (GetSafeHwnd() != nullptr)
        GetClientRect(&client);
    const int nAllowance = GetScrollAllowance();
    CGridUnlock unlock(*this);
    // The rows go before the columns change, because column 2 is the re-save column in one layout
    // and the name column in the other.
    SetRowCount(0);
    const ROWCOL nNameCol = GetNameCol();
    SetColCount(nNameCol);
    SetColWidth(0, 0, kRowHeaderWidth);
    SetColWidth(kCompileCol, kCompileCol, kCheckColumnWidth);
    if (m_bResaveShown) {
        SetColWidth(kResaveCol, kResaveCol, kCheckColumnWidth);
        SetStyleRange(CGridRange(0, kResaveCol), CGridStyle().SetValue(strResave));
    }
    // The name column gets whatever width is left. With a client width of 400, 10 rows and no
    // re-save column that is 400 - 5 - 80 = 315; the re-save column takes it down to 265.
    const int nFixed = kRowHeaderWidth + kCheckColumnWidth * (m_bResaveShown ? 2 : 1);
    SetColWidth(nNameCol, nNameCol, client.Width() - nAllowance - nFixed);
    SetStyleRange(CGridRange(0, kCompileCol), CGridStyle().SetValue(strCompile));
    SetStyleRange(CGridRange(0, nNameCol), CGridStyle().SetValue(strName));

    const auto nRows = static_cast<ROWCOL>(m_nRows);
    SetRowCount(nRows);
    if (nRows > 0) {
        SetStyleRange(CGridRange(1, kCompileCol, nRows, kCompileCol),
                      CGridStyle().SetControl(GRID_IDS_CTRL_CHECKBOX).SetHorizontalAlignment(DT_CENTER));
    }
    // Row 0 holds the headers, so data rows start at 1 and array indexes are one lower. A missing
    // or short compile array reads as unchecked.
    for (ROWCOL nRow = 1; nRow <= nRows; ++nRow) {
        const INT_PTR i = static_cast<INT_PTR>(nRow - 1);
        const long nCompile = m_pCompile != nullptr && i < m_pCompile->GetSize() ? (*m_pCompile)[i] : 0;
        SetValueRange(CGridRange(nRow, kCompileCol), nCompile);
        if (m_bResaveShown) {
            // No null or bounds check is needed: the column shows only when SetData found a set
            // flag in this array, and the array's size gave m_nRows.
            const long nResave = (*m_pResave)[i];
            // Only rows the caller flagged get a box. The others get a read-only static cell, and
            // IsCheckBox later tells the two apart by that control.
            if (nResave != 0)
                SetStyleRange(CGridRange(nRow, kResaveCol), CGridStyle()
                                                                .SetControl(GRID_IDS_CTRL_CHECKBOX)
                                                                .SetHorizontalAlignment(DT_CENTER)
                                                                .SetValue(nResave));
            else
                SetStyleRange(CGridRange(nRow, kResaveCol),
                              CGridStyle().SetControl(GRID_IDS_CTRL_STATIC).SetReadOnly(TRUE));
        }
        const CString strRowName = m_pNames != nullptr && i < m_pNames->GetSize() ? (*m_pNames)[i] : CString();
        SetValueRange(CGridRange(nRow, nNameCol), strRowName);
    }
    if (nRows > 0)
        SetStyleRange(CGridRange(1, nNameCol, nRows, nNameCol), CGridStyle().SetReadOnly(TRUE));
}

// Asks the cell's composed style and not the flag arrays, so the answer stays the same when the
// user unchecks a box.
bool CGridCompileAll::IsCheckBox(ROWCOL nRow, ROWCOL nCol)
{
    return ComposeStyleRowCol(nRow, nCol).GetControl() == GRID_IDS_CTRL_CHECKBOX;
}

// Works on the cells as they are now and may be called again after more edits. Without the flag
// arrays both counts come back as 0, which OnOK treats as nothing chosen.
void CGridCompileAll::GetCounts(int& nResave, int& nCompile)
{
    nResave = 0;
    nCompile = 0;
    if (m_pCompile == nullptr || m_pResave == nullptr)
        return;
    const ROWCOL nRows = GetRowCount();
    // Rows beyond either array are left alone (the caller's arrays differ in size).
    for (ROWCOL nRow = 1; nRow <= nRows && static_cast<INT_PTR>(nRow) <= m_pResave->GetSize() &&
                          static_cast<INT_PTR>(nRow) <= m_pCompile->GetSize();
         ++nRow) {
        const INT_PTR i = static_cast<INT_PTR>(nRow - 1);
        WORD& compile = (*m_pCompile)[i];
        WORD& resave = (*m_pResave)[i];
        // Cell values come back as text; atol turns an empty one into 0, so a blank cell counts as
        // unchecked.
        compile = static_cast<WORD>(std::atol(GetValueRowCol(nRow, kCompileCol)));
        if (m_bResaveShown) {
            resave = static_cast<WORD>(std::atol(GetValueRowCol(nRow, kResaveCol)));
            // A flagged template can't be compiled without being re-saved: compile 1 with re-save
            // 0 becomes 1 and 1, and the cell is updated to match. A row with a static cell keeps
            // 0 and is compiled alone.
            if (IsCheckBox(nRow, kResaveCol) && resave == 0 && compile != 0) {
                resave = 1;
                SetValueRange(CGridRange(nRow, kResaveCol), 1L);
            }
        }
        // Counted after the adjustment above, so the totals agree with the flags written back.
        if (resave != 0)
            ++nResave;
        if (compile != 0)
            ++nCompile;
    }
}

// Changes the cells only; the caller's flags follow when GetCounts runs. Static re-save cells are
// skipped, so no unflagged row gets marked for re-saving.
void CGridCompileAll::CheckAll()
{
    for (ROWCOL nRow = 1; nRow <= GetRowCount(); ++nRow) {
        SetValueRange(CGridRange(nRow, kCompileCol), 1L);
        if (m_bResaveShown && IsCheckBox(nRow, kResaveCol) && std::atol(GetValueRowCol(nRow, kResaveCol)) == 0)
            SetValueRange(CGridRange(nRow, kResaveCol), 1L);
    }
}

// With the compile box cleared, a checked re-save box still counts, so the row is re-saved without
// being compiled.
void CGridCompileAll::ClearCompile()
{
    for (ROWCOL nRow = 1; nRow <= GetRowCount(); ++nRow)
        SetValueRange(CGridRange(nRow, kCompileCol), 0L);
}

// ---- the dialog ----

BEGIN_MESSAGE_MAP(CDlgCompileAll, CDialog)
    ON_BN_CLICKED(IDC_COMPILE_CHECK_ALL, OnCheckAll)
    ON_BN_CLICKED(IDC_COMPILE_CLEAR, OnClear)
    ON_CBN_SELCHANGE(IDC_PROJECT_SELECTOR, OnProjectChanged)
END_MESSAGE_MAP()

CDlgCompileAll::CDlgCompileAll(CWnd* pParent)
    : CDialog(IDD_COMPILE_ALL, pParent, ResHandle<kFlowwrightDialogsResources>)
{}

CDlgCompileAll::~CDlgCompileAll() = default;

// Only stores pointers and flags in the grid, so it works before the grid has a window.
void CDlgCompileAll::SetData(CStringArray* pNames, CWordArray* pCompile, CWordArray* pResave)
{
    m_grid.SetData(pNames, pCompile, pResave);
}

BOOL CDlgCompileAll::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The grid needs its window before InitGrid, which measures the client area to size the name
    // column.
    m_grid.SubclassDlgItem(IDC_COMPILE_GRID, this);
    m_grid.InitGrid();
    m_projects.SubclassDlgItem(IDC_PROJECT_SELECTOR, this);
    CFlowwrightDiagramHost* pHost = GetFlowwrightDiagramHost();
    FillProjectSelector(m_projects, pHost != nullptr ? pHost->GetServer() : nullptr);
    m_strProject = SelectedText(m_projects);
    return TRUE;
}

void CDlgCompileAll::OnCheckAll()
{
    m_grid.CheckAll();
}

void CDlgCompileAll::OnClear()
{
    m_grid.ClearCompile();
}

void CDlgCompileAll::OnProjectChanged()
{
    m_strProject = SelectedText(m_projects);
    CFlowwrightDiagramHost* pHost = GetFlowwrightDiagramHost();
    CZTServer* pServer = pHost != nullptr ? pHost->GetServer() : nullptr;
    // GetAllTemplateNames is given no project, so the current one has to be switched first. If the
    // switch or the listing fails, the grid and the caller's arrays keep their contents.
    if (pServer == nullptr || !pServer->SetCurrentProjectName(m_strProject))
        return;
    CStringArray names;
    if (!pServer->GetAllTemplateNames(names, true))
        return;
    // An empty project still goes on to SetNames, which clears the rows of the project shown
    // before.
    if (names.IsEmpty())
        DialogsBox(DialogsMessage(IDS_PROJECT_NO_TEMPLATES, pServer->GetCurrentProjectName()));
    m_grid.SetNames(names);
}

void CDlgCompileAll::OnOK()
{
    int nResave = 0;
    int nCompile = 0;
    m_grid.GetCounts(nResave, nCompile);
    // A re-save without any compile is enough to go on.
    if (nResave == 0 && nCompile == 0) {
        DialogsBox(DialogsString(IDS_COMPILE_NOTHING_CHOSEN));
        return;
    }
    CString strSentence;
    // The sentence about re-saving stays empty when nothing is re-saved. For 3 re-saves and 1
    // compile, the plural sentence is put into the singular question.
    if (nResave > 0)
        strSentence.Format(DialogsString(nResave < 2 ? IDS_COMPILE_RESAVE_ONE : IDS_COMPILE_RESAVE_MANY), nResave);
    CString strMessage;
    // The question's resource text must take the integer first and the sentence second, in both
    // its forms.
    strMessage.Format(DialogsString(nCompile < 2 ? IDS_COMPILE_CONFIRM_ONE : IDS_COMPILE_CONFIRM_MANY), nCompile,
                      strSentence.GetString());
    // Any answer but Yes returns to the open dialog, where the choice can be changed.
    if (AfxMessageBox(strMessage, MB_YESNO | MB_ICONQUESTION) == IDYES)
        EndDialog(IDOK);
}

} // namespace flowwright
