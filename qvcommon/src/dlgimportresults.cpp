// The import and load results dialogs and their grids.
#include <qvcommon2/dlgimportresults.h>

#include "qvcommon2res.h"
#include "qvwidgets_p.h"

#include <qvcommon2/qvcommon2.h>

#include <afx/cdataexchange.h>
#include <afx/msgbox.h>
#include <gridkit/cgridcontrol.h>
#include <srvlink/qvobjtype.h>
#include <srvlink2/crzobj.h>
#include <utils/utilfunc.h>

#include <algorithm>
#include <cstdlib>

namespace {

// Shows the outcome of an import or a load as a grid in which the user settles each entry, then
// writes the choices back to the entities. In both dialogs grid row r stands for m_aEntities[r -
// 1], with row 0 as the header, and this pairing underlies the editing, searching and OK code. The
// import grid reports each edit to its dialog, which keeps action, new name and the two apply-all
// radios in step, and OnOK checks every row before it stores anything. The load dialog reads its
// grid only at OK. Searching and resizing go through shared helpers.
constexpr UINT kApplyAllMessage = WM_USER + 10; // 1034
constexpr COLORREF kLockedColour = RGB(200, 200, 200);
constexpr COLORREF kWritableColour = RGB(255, 255, 255);

// What the import knows of each kind: its display name, the kind whose naming
// rules its new names follow, and the message for a name that exists already.
struct ImportKind {
    const char* typeName;
    _E_QvObjType kind;
    UINT existsMessage;
};

// OnOK looks rows up here by the text of their type column, so an entity's m_strType has to equal
// one of these names, apart from letter case, to get its own naming rules and exists test.
const ImportKind kImportKinds[] = {
    {"Business Object", QVOBJ_BUSINESS_OBJECT, IDS_QV_IMPORT_BO_EXISTS},
    {"Collaboration Template", QVOBJ_COLLAB_TEMPLATE, IDS_QV_IMPORT_TMPL_EXISTS},
    {"Collaboration", QVOBJ_COLLABORATION, IDS_QV_IMPORT_COLLAB_EXISTS},
    {"Connector", QVOBJ_CONNECTOR, IDS_QV_IMPORT_CONN_EXISTS},
    {"Map", QVOBJ_MAP, IDS_QV_IMPORT_MAP_EXISTS},
    {"Relationship", QVOBJ_RELATIONSHIP, IDS_QV_IMPORT_REL_EXISTS},
};

const ImportKind* KindOf(const CString& typeName)
{
    for (const ImportKind& kind : kImportKinds)
        if (typeName.CompareNoCase(kind.typeName) == 0)
            return &kind;
    return nullptr;
}

// The search includes pStart itself. To find a further match, step past the returned position
// first, or the same one comes back. A null pStart means the head, and an empty list gives null.
POSITION FindInList(const CStringList& list, const CString& name, POSITION pStart)
{
    for (POSITION pos = pStart != nullptr ? pStart : list.GetHeadPosition(); pos != nullptr;) {
        // GetNext moves pos on before the comparison is done, so the position of the string being
        // compared is kept here.
        const POSITION at = pos;
        if (list.GetNext(pos).CompareNoCase(name) == 0)
            return at;
    }
    return nullptr;
}

void LockCell(ZTGrid& grid, ROWCOL nRow, ROWCOL nCol, bool bLocked)
{
    // The grid's read-only lock is lifted so that the style of a cell that is already read-only
    // can be changed, and is then put back as it was found.
    const BOOL wasLocked = grid.IsLockReadOnly();
    grid.SetLockReadOnly(FALSE);
    CGridStyle style;
    style.SetReadOnly(bLocked ? TRUE : FALSE).SetInterior(bLocked ? kLockedColour : kWritableColour);
    // Locking wipes the cell's text, so a new name typed before is lost. Unlocking leaves the
    // value as it is.
    if (bLocked)
        style.SetValue("");
    grid.SetStyleRange(CGridRange(nRow, nCol), style);
    grid.SetLockReadOnly(wasLocked);
    grid.Redraw();
}

// The value a cell holds or, while its editor is open, the value its text
// stands for: a drop-down cell's editor holds the chosen line's text, the
// cell its index.
CString CellValue(ZTGrid& grid, ROWCOL nRow, ROWCOL nCol)
{
    CString text;
    if (grid.IsCurrentCell(nRow, nCol) && grid.IsActiveCurrentCell() && grid.GetEditText(text)) {
        CString value;
        if (grid.GetControl(nRow, nCol)->GetValueFromText(value, text, grid.ComposeStyleRowCol(nRow, nCol)))
            return value;
        // When the control cannot turn the text into a value, the raw text is returned.
        return text;
    }
    // The qualified call goes straight to the stored value, whatever a derived grid makes of
    // GetValueRowCol. For a drop-down cell that is the index as text.
    return grid.CGridCore::GetValueRowCol(nRow, nCol);
}

// The first selected row of the grid, 0 when none.
ROWCOL FirstSelectedRow(ZTGrid& grid)
{
    // Zero can mean none because row 0 is the header, and ranges that start there are passed over.
    // The ranges need not be in order: tops of 5 and 3 give 3.
    ROWCOL first = 0;
    for (const CGridRange& range : grid.GetSelectedRanges())
        if (range.top >= 1 && (first == 0 || range.top < first))
            first = range.top;
    return first;
}

// Searches rows from nFrom in the direction for a key that begins with the
// text (letter case aside); on a match selects the row and makes its second
// column current. Keys are read by key(row).
template <class Key> void FindAndSelect(ZTGrid& grid, const CString& text, ROWCOL nFrom, bool bDown, Key key)
{
    const ROWCOL rows = grid.GetRowCount();
    const int length = text.GetLength();
    // Going up, the loop ends on reaching row 0, so r never has to drop below zero. A start
    // outside the grid, or a grid without rows, means no pass at all. There is no wrap to the
    // other end.
    for (ROWCOL r = nFrom; r >= 1 && r <= rows; bDown ? ++r : --r) {
        // An empty text matches at once, as Left(0) is empty too, so the starting row is selected.
        // Without a match the old selection stays.
        if (key(r).Left(length).CompareNoCase(text) != 0)
            continue;
        grid.ClearSelection();
        grid.SetCurrentCell(r, 2);
        grid.SelectRange(CGridRange().SetRows(r));
        return;
    }
}

// The find buttons: from the row after (below) or before (above) the first
// selected one; from the first or the last row when none is selected.
template <class Key> void FindNext(ZTGrid& grid, const CString& text, bool bDown, Key key)
{
    // An empty text would match every row, and the buttons would merely step through the grid.
    if (text.IsEmpty())
        return;
    const ROWCOL first = FirstSelectedRow(grid);
    // With row 4 selected, down starts at 5 and up at 3. With row 1 selected, up starts at 0,
    // which FindAndSelect treats as nothing to search.
    const ROWCOL from = bDown ? (first == 0 ? 1 : first) + 1 : (first == 0 ? grid.GetRowCount() : first - 1);
    FindAndSelect(grid, text, from, bDown, key);
}

// Keeps the grid's corner and stretches it to 50 pixels short of the client
// area's right and bottom; Cancel 10 pixels from the corner, OK beside it.
void LayOut(CDialog& dlg, CWnd& grid, int cx, int cy)
{
    CWnd* ok = dlg.GetDlgItem(IDOK);
    CWnd* cancel = dlg.GetDlgItem(IDCANCEL);
    // WM_SIZE can arrive while the dialog is still being created, before the grid has been
    // subclassed or the buttons exist.
    if (grid.GetSafeHwnd() == nullptr || ok == nullptr || cancel == nullptr)
        return;
    CRect rect;
    grid.GetWindowRect(&rect);
    // GetWindowRect yields screen coordinates, but MoveWindow on a child expects those of the
    // parent's client area.
    dlg.ScreenToClient(&rect);
    // For a client width of 600 and a grid at left 10 the width becomes 600 - 50 - 10 = 540. The
    // lower bound of 0 keeps a very small dialog from asking for a negative size.
    grid.MoveWindow(rect.left, rect.top, std::max(0, cx - 50 - rect.left), std::max(0, cy - 50 - rect.top));
    CRect cancelRect;
    cancel->GetWindowRect(&cancelRect);
    const int bw = cancelRect.Width();
    const int bh = cancelRect.Height();
    cancel->MoveWindow(cx - 10 - bw, cy - 10 - bh, bw, bh);
    CRect okRect;
    ok->GetWindowRect(&okRect);
    // With cx 600 and both buttons 75 wide, Cancel starts at 515 and OK at 600 - 10 - 75 - 10 - 75
    // = 430.
    ok->MoveWindow(cx - 10 - bw - 10 - okRect.Width(), cy - 10 - okRect.Height(), okRect.Width(), okRect.Height());
    dlg.Invalidate();
}

} // namespace

// ---- grids ----

void CGridImportResults::SetColReadOnly(ROWCOL nRow, ROWCOL nCol)
{
    LockCell(*this, nRow, nCol, true);
}

void CGridImportResults::SetColWrite(ROWCOL nRow, ROWCOL nCol)
{
    LockCell(*this, nRow, nCol, false);
}

// The base class handles the change first; the dialog then reads the cell through CellValue, which
// also copes with an editor that is still open.
void CGridImportResults::OnModifyCell(ROWCOL nRow, ROWCOL nCol)
{
    ZTGrid::OnModifyCell(nRow, nCol);
    if (m_pDlg != nullptr)
        m_pDlg->OnCellModified(nRow, nCol);
}

void CGridLoadResults::SetColReadOnly(ROWCOL nRow, ROWCOL nCol)
{
    LockCell(*this, nRow, nCol, true);
}

void CGridLoadResults::SetColWrite(ROWCOL nRow, ROWCOL nCol)
{
    LockCell(*this, nRow, nCol, false);
}

// Turns the index stored in a drop-down cell into the text of that line of its choice list. An
// index that is negative or past the last line gives an empty string, while an empty cell reads as
// index 0 and gives the first line.
CString CGridLoadResults::GetValueOfRowCol(ROWCOL nRow, ROWCOL nCol)
{
    CGridStyle style = ComposeStyleRowCol(nRow, nCol);
    const long index = std::atol(CGridCore::GetValueRowCol(nRow, nCol));
    CString list = style.GetChoiceList();
    // Each pass cuts one line off the front. With "A\nB\nC" and index 1, the first pass drops "A"
    // and the second returns "B".
    for (long i = 0; !list.IsEmpty(); ++i) {
        const int end = list.Find('\n');
        const CString line = end < 0 ? list : list.Left(end);
        if (i == index)
            return line;
        list = end < 0 ? CString() : list.Mid(end + 1);
    }
    return CString();
}

// ---- CDlgImportResults ----

BEGIN_MESSAGE_MAP(CDlgImportResults, CDialog)
    ON_BN_CLICKED(IDC_QV_RES_ALL_FIRST, OnApplyAllClicked)
    ON_BN_CLICKED(IDC_QV_RES_ALL_SECOND, OnApplyAllClicked)
    ON_MESSAGE(kApplyAllMessage, OnApplyAll)
    ON_EN_CHANGE(IDC_QV_RES_FIND, OnChangeFind)
    ON_BN_CLICKED(IDC_QV_RES_UP, OnFindUp)
    ON_BN_CLICKED(IDC_QV_RES_DOWN, OnFindDown)
    ON_WM_SIZE()
END_MESSAGE_MAP()

#if SUITE_EARLIER_GENERATION
namespace {

// The action texts of both modes, shared by every dialog and loaded again by
// each: [mode 0 or 1][action index].
CString g_actionTexts[2][4];

} // namespace

CDlgImportResults::CDlgImportResults(CWnd* pParent, int nMode)
    : CDialog(IDD_QV_IMPORT_RESULTS, pParent),
      m_grid(this),
      m_nMode(nMode)
{
    const UINT ids[2][4] = {
        {IDS_QV_IMPORT_ACTION_0_1, IDS_QV_IMPORT_ACTION_0_2, IDS_QV_IMPORT_ACTION_0_3, IDS_QV_IMPORT_ACTION_3},
        {IDS_QV_IMPORT_ACTION_1, IDS_QV_IMPORT_ACTION_2, IDS_QV_IMPORT_ACTION_3, IDS_QV_IMPORT_ACTION_4}};
    // Every construction reloads the texts of both modes, but only the four of this dialog's mode
    // are copied into m_aActionTexts below.
    for (int mode = 0; mode < 2; ++mode)
        for (int i = 0; i < 4; ++i)
            g_actionTexts[mode][i] = QvLoadString(ids[mode][i]);
    for (int i = 0; i < 4; ++i)
        m_aActionTexts.Add(g_actionTexts[m_nMode != 0 ? 1 : 0][i]);
}

// Maps a radio to the action index it applies to all rows. Mode 0 swaps the two: its second radio
// is labelled with IDS_QV_IMPORT_ACTION_0_3, which is entry 2 of that mode's texts, so radio 1 has
// to give 2 and radio 0 gives 3.
int CDlgImportResults::TargetAction(int nRadio) const
{
    if (m_nMode != 0)
        return nRadio == 0 ? 2 : 3;
    return nRadio == 0 ? 3 : 2;
}
#else
CDlgImportResults::CDlgImportResults(const CString* pActionTexts, int nActionCount, CWnd* pParent, BOOL bEnableCancel)
    : CDialog(IDD_QV_IMPORT_RESULTS, pParent),
      m_grid(this),
      m_bEnableCancel(bEnableCancel)
{
    // The texts are copied in order, and their position becomes the action number that the
    // drop-down stores. A null pointer leaves the list empty.
    for (int i = 0; pActionTexts != nullptr && i < nActionCount; ++i)
        m_aActionTexts.Add(pActionTexts[i]);
}
#endif

CDlgImportResults::~CDlgImportResults() = default;

INT_PTR CDlgImportResults::DoModal()
{
    CQvResourceSpan span;
    return CDialog::DoModal();
}

POSITION CDlgImportResults::FindName(const CStringList& list, const CString& name, POSITION pStart)
{
    return FindInList(list, name, pStart);
}

void CDlgImportResults::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_QV_RES_LABEL, m_label);
    DDX_Control(pDX, IDCANCEL, m_btnCancel);
    DDX_Control(pDX, IDC_QV_RES_FIND, m_editFind);
    DDX_Control(pDX, IDC_QV_RES_UP, m_btnUp);
    DDX_Control(pDX, IDC_QV_RES_DOWN, m_btnDown);
    DDX_Text(pDX, IDC_QV_RES_FIND, m_strFind);
    // DDX_Radio numbers the group's buttons from 0 and uses -1 for none checked, which is why
    // m_nApplyAll is tested for a negative value elsewhere.
    DDX_Radio(pDX, IDC_QV_RES_ALL_FIRST, m_nApplyAll);
}

BOOL CDlgImportResults::OnInitDialog()
{
    CQvResourceSpan span;
    CDialog::OnInitDialog();
    qvcommon2::SetButtonBitmap(m_btnUp, IDB_QV_FIND_UP);
    qvcommon2::SetButtonBitmap(m_btnDown, IDB_QV_FIND_DOWN);
    // The grid is not part of DoDataExchange, so it is attached here, before any call that sets
    // columns, headers or rows.
    m_grid.SubclassDlgItem(IDC_QV_RES_GRID, this);
    m_grid.SetColCount(4);
    const UINT headers[] = {IDS_QV_IMPORT_COL_NAME, IDS_QV_IMPORT_COL_TYPE, IDS_QV_IMPORT_COL_ACTION,
                            IDS_QV_IMPORT_COL_NEWNAME};
    const int widths[] = {120, 100, 150, 130};
    for (ROWCOL c = 1; c <= 4; ++c) {
        m_grid.SetValueRange(CGridRange(0, c), QvLoadString(headers[c - 1]));
        m_grid.SetColWidth(c, c, widths[c - 1]);
    }
    SetRowStyles();
#if SUITE_EARLIER_GENERATION
    // Mode 0 relabels the second radio and the label; the Cancel button stays enabled.
    if (m_nMode == 0) {
        SetDlgItemText(IDC_QV_RES_ALL_SECOND, QvLoadString(IDS_QV_IMPORT_ACTION_0_3));
        m_label.SetWindowText(QvLoadString(IDS_QV_IMPORT_LABEL_0));
    }
#else
    // With four texts these are entries 2 and 3, the same actions that m_nApplyAll + 2 yields for
    // radios 0 and 1.
    if (m_aActionTexts.GetSize() >= 2) {
        SetDlgItemText(IDC_QV_RES_ALL_FIRST, m_aActionTexts[m_aActionTexts.GetSize() - 2]);
        SetDlgItemText(IDC_QV_RES_ALL_SECOND, m_aActionTexts[m_aActionTexts.GetSize() - 1]);
    }
    m_btnCancel.EnableWindow(m_bEnableCancel);
#endif
    m_editFind.SetFocus();
    // Selects the whole search text so that the first key typed replaces it.
    m_editFind.SetSel(0, -1);
    return FALSE;
}

// Builds one row per entity, so the entities have to be in m_aEntities before the dialog opens.
// Rows start with action index 0 and a writable new-name cell.
void CDlgImportResults::SetRowStyles()
{
    const ROWCOL rows = static_cast<ROWCOL>(m_aEntities.GetSize());
    m_grid.SetRowCount(rows);
    CString choices;
    for (INT_PTR i = 0; i < m_aActionTexts.GetSize(); ++i) {
        if (i > 0)
            choices += "\n";
        // The drop-down takes its lines as one string separated by line feeds, without one at the
        // end.
        choices += m_aActionTexts[i];
    }
    for (ROWCOL r = 1; r <= rows; ++r) {
        const Entity* entity = m_aEntities[static_cast<INT_PTR>(r - 1)];
        m_grid.SetStyleRange(CGridRange(r, 1), CGridStyle().SetValue(entity->m_strName));
        m_grid.SetStyleRange(CGridRange(r, 2), CGridStyle().SetValue(entity->m_strType));
        m_grid.SetStyleRange(CGridRange(r, 1, r, 2), CGridStyle().SetReadOnly(TRUE).SetInterior(kLockedColour),
                             gridApplyNew);
        m_grid.SetStyleRange(CGridRange(r, 3),
                             CGridStyle().SetControl(GRID_IDS_CTRL_CBS_INDEX).SetChoiceList(choices).SetValue(0L));
        m_grid.SetColWrite(r, 4);
    }
}

void CDlgImportResults::OnCellModified(ROWCOL nRow, ROWCOL nCol)
{
    // Keeps the header row and rows without an entity from being used as an index into
    // m_aEntities.
    if (nRow < 1 || nRow > static_cast<ROWCOL>(m_aEntities.GetSize()))
        return;
    Entity* entity = m_aEntities[static_cast<INT_PTR>(nRow - 1)];
    const CString value = CellValue(m_grid, nRow, nCol);
    if (nCol == 3) {
        const int action = std::atoi(value);
        // Actions 0 and 1 go with a new name, so its cell is opened. The others have none, so the
        // cell is locked and the entity's name emptied to match.
        if (action == 0 || action == 1) {
            m_grid.SetColWrite(nRow, 4);
        } else {
            m_grid.SetColReadOnly(nRow, 4);
            entity->m_strName.Empty();
        }
#if SUITE_EARLIER_GENERATION
        const int target = m_nApplyAll >= 0 ? TargetAction(m_nApplyAll) : -1;
#else
        // With no radio checked this gives 1, a meaningless target, so the test below looks at
        // m_nApplyAll first.
        const int target = m_nApplyAll + 2;
#endif
        // One row that departs from the common action ends the apply-all state. If radio 0 set
        // every row to 2 and the user then picks 1 in row 3, both radios are cleared while the
        // other rows keep 2.
        if (m_nApplyAll >= 0 && action != target) {
            m_nApplyAll = -1;
            // An id of 0 matches neither button, so the call unchecks both.
            CheckRadioButton(IDC_QV_RES_ALL_FIRST, IDC_QV_RES_ALL_SECOND, 0);
        }
        entity->m_nAction = action;
    } else if (nCol == 4) {
        entity->m_strName = value;
    }
}

void CDlgImportResults::OnApplyAllClicked()
{
    m_nApplyAll = IsDlgButtonChecked(IDC_QV_RES_ALL_FIRST) ? 0 : IsDlgButtonChecked(IDC_QV_RES_ALL_SECOND) ? 1 : -1;
    // SendMessage returns after OnApplyAll has run, so the rows are already changed when this
    // handler ends.
    SendMessage(kApplyAllMessage);
}

LRESULT CDlgImportResults::OnApplyAll(WPARAM, LPARAM)
{
    if (m_nApplyAll < 0)
        return 0;
#if SUITE_EARLIER_GENERATION
    const int action = TargetAction(m_nApplyAll);
#else
    const int action = m_nApplyAll + 2;
#endif
    for (ROWCOL r = 1; r <= static_cast<ROWCOL>(m_aEntities.GetSize()); ++r) {
        Entity* entity = m_aEntities[static_cast<INT_PTR>(r - 1)];
#if SUITE_EARLIER_GENERATION
        // The earlier dialog goes by what the action cell shows.
        if (std::atoi(CellValue(m_grid, r, 3)) == action)
            continue;
#else
        if (entity->m_nAction == action)
            continue;
#endif
        // Both actions that can be applied to all are 2 or higher and take no new name, so the row
        // is locked and its name emptied, just as for a single edit in OnCellModified.
        m_grid.SetValueRange(CGridRange(r, 3), static_cast<long>(action));
        m_grid.SetColReadOnly(r, 4);
        entity->m_strName.Empty();
        entity->m_nAction = action;
    }
    return 0;
}

// Shows a warning whose text must contain one %s for the name. The result is false in every case,
// as a value for a caller to pass on.
bool CDlgImportResults::Refuse(UINT nID, const CString& arg)
{
    CString text;
    text.Format(QvLoadString(nID), static_cast<const char*>(arg));
    AfxMessageBox(text, MB_OK | MB_ICONWARNING);
    return false;
}

// Checks the rows from the top and stops at the first problem with a message, leaving the dialog
// open. Only rows with action 0 or 1 are checked, and for these a new name is required: a row left
// at the initial action 0 with an empty name cell is refused. The entities are not deleted here
// but stay in m_aEntities for the caller.
void CDlgImportResults::OnOK()
{
    CQvResourceSpan span;
    const ROWCOL rows = static_cast<ROWCOL>(m_aEntities.GetSize());
    for (ROWCOL r = 1; r <= rows; ++r) {
        const CString newName = CellValue(m_grid, r, 4);
        const CString type = CellValue(m_grid, r, 2);
        const int action = std::atoi(CellValue(m_grid, r, 3));
        if (action >= 2)
            continue;
        // A new name follows the naming rules of its own kind.
        const ImportKind* kind = KindOf(type);
        // A type that is not in the table is held to the business object rules and skips the
        // exists test, but still takes part in the duplicate test.
        const _E_QvObjType rules = kind != nullptr ? kind->kind : QVOBJ_BUSINESS_OBJECT;
        if (newName.IsEmpty() || !CUtilFunc::ValidateName(rules, newName, 0, nullptr)) {
            CString text;
            text.Format(QvLoadString(IDS_QV_IMPORT_BAD_NAME), static_cast<int>(r));
            AfxMessageBox(text, MB_OK | MB_ICONWARNING);
            return;
        }
        if (kind != nullptr) {
            const CStringList* existing = nullptr;
            switch (kind->kind) {
            // This list is held by pointer and may be null, which turns the exists test off for
            // business objects. The other lists are members.
            case QVOBJ_BUSINESS_OBJECT: existing = m_pBONames; break;
            case QVOBJ_COLLAB_TEMPLATE: existing = &m_lstTemplates; break;
            case QVOBJ_COLLABORATION: existing = &m_lstCollaborations; break;
            case QVOBJ_CONNECTOR: existing = &m_lstConnectors; break;
            case QVOBJ_MAP: existing = &m_lstMaps; break;
            // Relationship is the one kind in kImportKinds without a case of its own, so a kind
            // added to the table needs a case here.
            default: existing = &m_lstRelationships; break;
            }
            if (existing != nullptr && FindName(*existing, newName) != nullptr) {
                Refuse(kind->existsMessage, newName);
                return;
            }
        }
        // Two rows of one kind cannot both be imported under one name.
        for (ROWCOL earlier = 1; earlier < r; ++earlier) {
            if (std::atoi(CellValue(m_grid, earlier, 3)) >= 2 ||
                CellValue(m_grid, earlier, 2).CompareNoCase(type) != 0 ||
                CellValue(m_grid, earlier, 4).CompareNoCase(newName) != 0)
                continue;
            CString text;
            text.Format(QvLoadString(IDS_QV_IMPORT_DUPLICATE), static_cast<int>(earlier), static_cast<int>(r),
                        static_cast<const char*>(type), static_cast<const char*>(newName));
            AfxMessageBox(text, MB_OK | MB_ICONWARNING);
            return;
        }
    }
    // The entities carry what the grid shows, also where no cell was edited.
    for (ROWCOL r = 1; r <= rows; ++r) {
        // Reached only when every row has passed, so a refused OK writes nothing here. From now on
        // m_strName holds the new name, or is empty for actions of 2 and higher.
        Entity* entity = m_aEntities[static_cast<INT_PTR>(r - 1)];
        entity->m_nAction = std::atoi(CellValue(m_grid, r, 3));
        entity->m_strName = entity->m_nAction < 2 ? CellValue(m_grid, r, 4) : CString();
    }
    EndDialog(IDOK);
}

// Cancel destroys the entities, and with m_bOwnObjects their objects too, so pointers to them that
// a caller kept are invalid after IDCANCEL.
void CDlgImportResults::OnCancel()
{
    for (INT_PTR i = 0; i < m_aEntities.GetSize(); ++i) {
        Entity* entity = m_aEntities[i];
#if SUITE_EARLIER_GENERATION
        // Mode 0 leaves the objects to their owner.
        if (m_bOwnObjects && m_nMode != 0)
            delete entity->m_pObj;
#else
        // The object goes first because its pointer is read from the entity.
        if (m_bOwnObjects)
            delete entity->m_pObj;
#endif
        delete entity;
    }
    // Drops the dangling pointers, so the array is empty when DoModal returns.
    m_aEntities.RemoveAll();
    EndDialog(IDCANCEL);
}

CString CDlgImportResults::NameOfRow(ROWCOL nRow) const
{
    return m_aEntities[static_cast<INT_PTR>(nRow - 1)]->m_strName;
}

void CDlgImportResults::OnChangeFind()
{
    // Reads the edit directly rather than through UpdateData, which would transfer the radio state
    // as well.
    GetDlgItemText(IDC_QV_RES_FIND, m_strFind);
    FindAndSelect(m_grid, m_strFind, 1, true, [this](ROWCOL r) { return NameOfRow(r); });
}

void CDlgImportResults::OnFindDown()
{
    FindNext(m_grid, m_strFind, true, [this](ROWCOL r) { return NameOfRow(r); });
}

void CDlgImportResults::OnFindUp()
{
    FindNext(m_grid, m_strFind, false, [this](ROWCOL r) { return NameOfRow(r); });
}

void CDlgImportResults::OnSize(UINT nType, int cx, int cy)
{
    // Runs for each size change, including those before OnInitDialog, which LayOut ignores by its
    // handle test.
    CDialog::OnSize(nType, cx, cy);
    LayOut(*this, m_grid, cx, cy);
}

// ---- CDlgLoadResults ----

BEGIN_MESSAGE_MAP(CDlgLoadResults, CDialog)
    ON_EN_CHANGE(IDC_QV_RES_FIND, OnChangeFind)
    ON_BN_CLICKED(IDC_QV_RES_UP, OnFindUp)
    ON_BN_CLICKED(IDC_QV_RES_DOWN, OnFindDown)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CDlgLoadResults::CDlgLoadResults(CWnd* pParent) : CDialog(IDD_QV_LOAD_RESULTS, pParent) {}

INT_PTR CDlgLoadResults::DoModal()
{
    CQvResourceSpan span;
    return CDialog::DoModal();
}

POSITION CDlgLoadResults::FindName(const CStringList& list, const CString& name, POSITION pStart)
{
    return FindInList(list, name, pStart);
}

void CDlgLoadResults::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_QV_RES_LABEL, m_label);
    DDX_Control(pDX, IDCANCEL, m_btnCancel);
    DDX_Control(pDX, IDC_QV_RES_FIND, m_editFind);
    DDX_Control(pDX, IDC_QV_RES_UP, m_btnUp);
    DDX_Control(pDX, IDC_QV_RES_DOWN, m_btnDown);
    DDX_Text(pDX, IDC_QV_RES_FIND, m_strFind);
}

BOOL CDlgLoadResults::OnInitDialog()
{
    CQvResourceSpan span;
    CDialog::OnInitDialog();
    qvcommon2::SetButtonBitmap(m_btnUp, IDB_QV_FIND_UP);
    qvcommon2::SetButtonBitmap(m_btnDown, IDB_QV_FIND_DOWN);
    m_grid.SubclassDlgItem(IDC_QV_RES_GRID, this);
    m_grid.SetColCount(2);
    m_grid.SetValueRange(CGridRange(0, 1), "Business Object Name");
    m_grid.SetValueRange(CGridRange(0, 2), "Message Set ID");
    m_grid.SetColWidth(1, 1, 200);
    m_grid.SetColWidth(2, 2, 150);
    SetRowStyles();
    m_editFind.SetFocus();
    m_editFind.SetSel(0, -1);
    return FALSE;
}

// Each row offers the choices of its own entity, unlike the import grid, where all rows share one
// list.
void CDlgLoadResults::SetRowStyles()
{
    const ROWCOL rows = static_cast<ROWCOL>(m_aEntities.GetSize());
    m_grid.SetRowCount(rows);
    for (ROWCOL r = 1; r <= rows; ++r) {
        const SetEntity* entity = m_aEntities[static_cast<INT_PTR>(r - 1)];
        CString choices;
        // A value that is not among the choices shows the first choice, and OK then stores that
        // one in the entity.
        long selected = 0;
        for (INT_PTR i = 0; i < entity->m_aChoices.GetSize(); ++i) {
            if (i > 0)
                choices += "\n";
            choices += entity->m_aChoices[i];
            if (selected == 0 && entity->m_aChoices[i].CompareNoCase(entity->m_strValue) == 0)
                selected = static_cast<long>(i);
        }
        m_grid.SetStyleRange(CGridRange(r, 1),
                             CGridStyle().SetValue(entity->m_strName).SetReadOnly(TRUE).SetInterior(kLockedColour));
        m_grid.SetStyleRange(
            CGridRange(r, 2),
            CGridStyle().SetControl(GRID_IDS_CTRL_CBS_INDEX).SetChoiceList(choices).SetValue(selected));
    }
}

void CDlgLoadResults::OnOK()
{
    for (ROWCOL r = 1; r <= static_cast<ROWCOL>(m_aEntities.GetSize()); ++r) {
        SetEntity* entity = m_aEntities[static_cast<INT_PTR>(r - 1)];
        entity->m_strName = m_grid.GetValueRowCol(r, 1);
        const long index = std::atol(m_grid.CGridCore::GetValueRowCol(r, 2));
        // The cell holds an index, which is turned back into the choice's text. The range test
        // leaves m_strValue unchanged for an entity without choices, where even index 0 is out of
        // range.
        if (index >= 0 && index < entity->m_aChoices.GetSize())
            entity->m_strValue = entity->m_aChoices[index];
    }
    EndDialog(IDOK);
}

// Valid for rows 1 up to the entity count. FindAndSelect stays within that, as SetRowStyles gives
// the grid exactly one row per entity.
CString CDlgLoadResults::NameOfRow(ROWCOL nRow) const
{
    return m_aEntities[static_cast<INT_PTR>(nRow - 1)]->m_strName;
}

void CDlgLoadResults::OnChangeFind()
{
    GetDlgItemText(IDC_QV_RES_FIND, m_strFind);
    // Every change searches again from row 1, so typing "Cu" lands on the first name that begins
    // so, wherever the selection was.
    FindAndSelect(m_grid, m_strFind, 1, true, [this](ROWCOL r) { return NameOfRow(r); });
}

void CDlgLoadResults::OnFindDown()
{
    FindNext(m_grid, m_strFind, true, [this](ROWCOL r) { return NameOfRow(r); });
}

void CDlgLoadResults::OnFindUp()
{
    FindNext(m_grid, m_strFind, false, [this](ROWCOL r) { return NameOfRow(r); });
}

void CDlgLoadResults::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    LayOut(*this, m_grid, cx, cy);
}
