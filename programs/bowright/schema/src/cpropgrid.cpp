/*
 * Shows an array of agent properties as rows of name, value, type and description, and collects
 * the edited values back into it. SetupGrid comes first, since it creates the columns and
 * registers the cell controls by number; ShowProperties then picks a control for each value cell,
 * and CollectValues reads the cell according to that same control. A value cell stores a raw text
 * (plain, a decimal bit mask, or lines) that its control turns into display text. Row r belongs to
 * array element r - 1, so the array must keep its order and stay alive between showing and
 * collecting.
 */
#include <bowrightschema/cpropgrid.h>

#include "schema_p.h"

#include <bowrightschemares.h>

#include <srvlink2/agentproperty.h>
#include <utils/textparts.h>

#include <gridkit/cgridcontrol.h>
#include <gridkit/cgridrange.h>
#include <gridkit/cgridstyle.h>

#include <afx/cfiledialog.h>
#include <afx/cmenu.h>
#include <afx/cwnd.h>
#include <afx/winmsg.h>
#include <afx/winstyles.h>

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QMetaObject>
#include <QObject>
#include <QPoint>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>

namespace bowright {

using srvlink2::AgentPropArray;
using srvlink2::AgentProperty;

namespace {

// Shares of the client width for columns 0 to 4, cut to whole pixels. A width of 610 gives 34,
// 109, 146, 85 and 239.
constexpr double kColumnShare[5] = {0.056, 0.18, 0.24, 0.14, 0.393};
// The type number that stands for an invalid type (its name is the last of
// the type names).
constexpr long kInvalidType = 11;
// Background of the value cells that are edited through the pop-up list.
constexpr COLORREF kSilver = RGB(192, 192, 192);

// The lines of a choice list (line feeds between items).
CStringArray& SplitLines(const CString& strList, CStringArray& lines)
{
    // Earlier contents of the array are dropped. Empty lines in the middle are kept, but a final
    // line feed adds none: "a\n\nb\n" gives "a", "" and "b", and an empty text gives no lines.
    lines.RemoveAll();
    int nStart = 0;
    while (nStart < strList.GetLength()) {
        const int nEnd = strList.Find('\n', nStart);
        if (nEnd < 0) {
            lines.Add(strList.Mid(nStart));
            break;
        }
        lines.Add(strList.Mid(nStart, nEnd - nStart));
        nStart = nEnd + 1;
    }
    return lines;
}

// The check list of a multiple property with valid values: the cell stores
// the checked entries as a bit mask (decimal); it shows and takes the
// entries' names, separated by commas. The choice list begins with an
// empty line, so entry k is line k + 1.
class CCheckListControl : public CGridEditControl {
public:
    using CGridEditControl::CGridEditControl;
    BOOL GetControlText(CString& strResult, ROWCOL, ROWCOL, LPCTSTR pszRawValue, const CGridStyle& style) override
    {
        // A null raw value means the style's own value is shown. With the choice list
        // "\nRead\nWrite\nRun\n" the mask 5 has bits 0 and 2 set, which gives "Read, Run".
        const unsigned long mask = std::strtoul(pszRawValue ? pszRawValue : style.GetValue().GetString(), nullptr, 10);
        CStringArray lines;
        SplitLines(style.GetChoiceList(), lines);
        strResult.Empty();
        for (INT_PTR k = 0; k + 1 < lines.GetSize() && k < 32; ++k) {
            if ((mask >> k) & 1UL) {
                if (!strResult.IsEmpty())
                    strResult += ", ";
                strResult += lines[k + 1];
            }
        }
        return TRUE;
    }
    // The reverse of GetControlText: "Run, Read" becomes 5 again, whatever the order of the names.
    // Names are compared exactly, and one that matches no entry is dropped without an error, as
    // the result is TRUE in each case.
    BOOL GetValueFromText(CString& strValue, const CString& strText, const CGridStyle& style) override
    {
        CStringArray lines;
        SplitLines(style.GetChoiceList(), lines);
        unsigned long mask = 0;
        for (const CString& name : SplitTrimmed(strText, ','))
            for (INT_PTR k = 0; k + 1 < lines.GetSize() && k < 32; ++k)
                if (lines[k + 1] == name)
                    mask |= 1UL << k;
        strValue.Format("%lu", mask);
        return TRUE;
    }
    const char* GetControlClass() const override { return "CCheckListControl"; }
};

// The list of a free list of values: a one-column grid in a pop-up window
// below the cell, one value a row (any text, ";" and "," too), always a
// free row last. Enter and Tab go to the next row; Escape (or a click
// anywhere else, which closes the pop-up) ends the list, and its owner
// takes the rows' values.
class CDropDownGridWnd : public ZTGrid {
public:
    explicit CDropDownGridWnd(std::function<void()> onEnd) : m_onEnd(std::move(onEnd)) {}

    void OnGridInitialUpdate() override
    {
        ZTGrid::OnGridInitialUpdate();
        SetColCount(1);
        SetRowCount(1);
        HideCols(0, 0);
        HideRows(0, 0);
    }
    // The values, one a row; a free row after them.
    void Fill(const CStringArray& values, int nWidth)
    {
        SetColWidth(1, 1, nWidth);
        SetRowCount(static_cast<ROWCOL>(values.GetSize()) + 1);
        for (INT_PTR i = 0; i < values.GetSize(); ++i)
            SetValueRange(CGridRange(static_cast<ROWCOL>(i) + 1, 1), values[i]);
        // The cursor starts in the free row, ready for a new value: three values make four rows,
        // with row 4 current.
        SetCurrentCell(GetRowCount(), 1);
    }
    // The rows' values, the row being edited with its text, empty rows left out.
    CString Values()
    {
        if (IsActiveCurrentCell())
            EndEditing();
        CString strValues;
        for (ROWCOL nRow = 1; nRow <= GetRowCount(); ++nRow) {
            const CString strValue = GetValueRowCol(nRow, 1);
            if (!strValue.IsEmpty())
                strValues += (strValues.IsEmpty() ? "" : "\n") + strValue;
        }
        return strValues;
    }
    BOOL OnStartEditing(ROWCOL nRow, ROWCOL nCol) override
    {
        // Typing into the free row makes the next one.
        if (nRow == GetRowCount())
            SetRowCount(nRow + 1);
        return ZTGrid::OnStartEditing(nRow, nCol);
    }
    // The list's own keys, before the dialog under it sees them.
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message != WM_KEYDOWN)
            return ZTGrid::PreTranslateMessage(pMsg);
        ROWCOL nRow = 0;
        ROWCOL nCol = 0;
        switch (pMsg->wParam) {
        case VK_RETURN:
        case VK_TAB:
            // Ending the edit first stores the text of the row. If that was the free row,
            // OnStartEditing has already added another below it, so the move succeeds; in an
            // untouched last row the cursor stays put. TRUE keeps the key from the dialog, where
            // Enter would press the default button.
            if (IsActiveCurrentCell())
                EndEditing();
            if (GetCurrentCell(nRow, nCol) && nRow < GetRowCount())
                SetCurrentCell(nRow + 1, 1);
            return TRUE;
        case VK_ESCAPE:
            if (IsActiveCurrentCell())
                EndEditing();
            // This runs inside the list's own message handling, so the callback must not destroy
            // the list at once. CDropGridCtrl passes QueueEnd, which puts that off.
            if (m_onEnd)
                m_onEnd();
            return TRUE;
        default: return ZTGrid::PreTranslateMessage(pMsg);
        }
    }

private:
    std::function<void()> m_onEnd;
};

// Tells when a pop-up window hides (the window system closes a pop-up on a
// click elsewhere).
class CHideWatch : public QObject {
public:
    // The parent owns the watch, so a watch made for a pop-up is deleted together with it.
    CHideWatch(QObject* pParent, std::function<void()> onHide) : QObject(pParent), m_onHide(std::move(onHide)) {}
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Hide && m_onHide)
            m_onHide();
        // The event is only observed: the base class result lets it go on to the pop-up.
        return QObject::eventFilter(pWatched, pEvent);
    }

private:
    std::function<void()> m_onHide;
};

// The value list of a multiple property without valid values: the cell
// stores the values, one a line, and shows them separated by "; "; the
// arrow button at its right (or F4) opens the list below the cell, in which
// each value has a row of its own; closing the list stores its values.
class CDropGridCtrl : public CGridButtonEdit {
public:
    using CGridButtonEdit::CGridButtonEdit;
    // An open list is closed here without storing its rows, because the grid that would take them
    // may itself be going away.
    ~CDropGridCtrl() override { DestroyList(); }
    // A copy is ruled out because the list's callbacks and the queued call keep a pointer to this
    // very object.
    CDropGridCtrl(const CDropGridCtrl&) = delete;
    CDropGridCtrl& operator=(const CDropGridCtrl&) = delete;

    // The values are entered in the list, not typed into the cell.
    GridEditorKind GetEditorKind() const override { return GridEditorKind::None; }
    BOOL GetControlText(CString& strResult, ROWCOL, ROWCOL, LPCTSTR pszRawValue, const CGridStyle& style) override
    {
        // A null raw value stands for the value in the style. The replacement works on a copy, so
        // the stored lines stay as they are.
        CString raw = pszRawValue ? CString(pszRawValue) : style.GetValue();
        raw.Replace("\n", "; ");
        strResult = raw;
        return TRUE;
    }
    // A text put into the cell (a paste of what it shows) is split at ";".
    BOOL GetValueFromText(CString& strValue, const CString& strText, const CGridStyle&) override
    {
        // Turns the shown form back into the stored one: "a; b" becomes "a\nb".
        strValue.Empty();
        for (const CString& value : SplitTrimmed(strText, ';')) {
            if (!strValue.IsEmpty())
                strValue += "\n";
            strValue += value;
        }
        return TRUE;
    }
    using CGridControl::OnClickedButton;
    void OnClickedButton(CGridChild*) override { OpenList(); }
    BOOL KeyPressed(UINT nMessage, UINT nChar, UINT nRepCnt, UINT nFlags) override
    {
        if (nMessage == WM_KEYDOWN && nChar == VK_F4) {
            OpenList();
            return TRUE;
        }
        return CGridButtonEdit::KeyPressed(nMessage, nChar, nRepCnt, nFlags);
    }
    const char* GetControlClass() const override { return "CDropGridCtrl"; }

private:
    // The least width of the list; a wider cell widens it. A cell of 150 pixels gets 201, one of
    // 300 gets 302.
    static constexpr int kListWidth = 201;
    static constexpr int kListHeight = 200;

    void OpenList()
    {
        // An open list ends first, its values stored.
        EndList();
        // The list needs GetCellValues, which belongs to CPropGrid, so under another kind of grid,
        // or before the table widget exists, nothing opens.
        auto* pGrid = dynamic_cast<CPropGrid*>(Grid());
        QWidget* pTable = pGrid != nullptr ? pGrid->GetGridWidget() : nullptr;
        if (pTable == nullptr)
            return;
        // The cell is remembered because the current cell may have changed by the time EndList
        // writes the values back.
        m_nRow = GetRow();
        m_nCol = GetCol();
        const CRect cell = pGrid->CalcRectFromRowCol(m_nRow, m_nCol);
        // The pop-up is a top-level window, so its place must be given in screen coordinates. It
        // starts at the cell's bottom edge, one pixel to the left.
        const QPoint at = pTable->mapToGlobal(QPoint(cell.left - 1, cell.bottom));
        const int nWidth = std::max(kListWidth, cell.Width() + 2);
        m_pHost = std::make_unique<CWnd>();
        if (!m_pHost->CreateEx(0, nullptr, "", WS_POPUP | WS_BORDER, at.x(), at.y(), nWidth, kListHeight,
                               pGrid->GetSafeHwnd(), nullptr)) {
            m_pHost.reset();
            return;
        }
        QWidget* pPopup = m_pHost->GetWidget();
        // Qt hides a widget when its window type changes, so the geometry is set again and show()
        // follows below. The hide watch is installed only after this step, or this hiding could
        // already end the list.
        pPopup->setWindowFlags(Qt::Popup);
        pPopup->setGeometry(at.x(), at.y(), nWidth, kListHeight);
        m_pList = std::make_unique<CDropDownGridWnd>([this] { QueueEnd(); });
        if (!m_pList->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL, CRect(0, 0, nWidth - 2, kListHeight - 2),
                             m_pHost.get(), 1)) {
            // The host window exists by now, so both windows have to be taken down, not just the
            // list.
            DestroyList();
            return;
        }
        CStringArray values;
        pGrid->GetCellValues(m_nRow, values);
        m_pList->Fill(values, nWidth - 6);
        // From here on hiding the pop-up queues the end of the list, which stores its values just
        // as Escape does.
        pPopup->installEventFilter(new CHideWatch(pPopup, [this] { QueueEnd(); }));
        pPopup->show();
        if (QWidget* pListTable = m_pList->GetGridWidget())
            pListTable->setFocus();
    }
    // The list ends after the event that ended it (the pop-up's own hiding,
    // a key in the list) has been handled.
    void QueueEnd()
    {
        // Escape and the hiding of the pop-up can both ask for the end; only the first request is
        // posted, and none once the list has gone.
        if (m_pList == nullptr || m_bEndQueued)
            return;
        m_bEndQueued = true;
        // The editor may be gone by then (its grid destroyed).
        QMetaObject::invokeMethod(
            qApp,
            [this, alive = std::weak_ptr<bool>(m_pAlive), pList = m_pList.get()] {
                // The weak pointer is tested first, since no member may be touched after the
                // editor has been destroyed. The comparison leaves alone a different list that was
                // opened while this call was waiting.
                if (!alive.expired() && m_pList.get() == pList)
                    EndList();
            },
            Qt::QueuedConnection);
    }
    // The rows' values into the cell, the list gone.
    void EndList()
    {
        // Cleared before the early return too, so that the next list can queue its own end.
        m_bEndQueued = false;
        if (m_pList == nullptr)
            return;
        // The rows must be read before DestroyList deletes the grid that holds them.
        const CString strValues = m_pList->Values();
        DestroyList();
        // The property grid may have been given fewer rows while the list was open; the values are
        // dropped if their row no longer exists.
        if (CGridCore* pGrid = Grid(); pGrid != nullptr && m_nRow >= 1 && m_nRow <= pGrid->GetRowCount()) {
            pGrid->SetValueRange(CGridRange(m_nRow, m_nCol), strValues);
            pGrid->OnModifyCell(m_nRow, m_nCol);
        }
    }
    void DestroyList()
    {
        // The list is a child of the host window, so it goes first. With m_pList already empty, a
        // hide event from destroying the host finds nothing to end in QueueEnd.
        if (m_pList != nullptr && m_pList->GetSafeHwnd() != nullptr)
            m_pList->DestroyWindow();
        m_pList.reset();
        if (m_pHost != nullptr && m_pHost->GetSafeHwnd() != nullptr)
            m_pHost->DestroyWindow();
        m_pHost.reset();
    }

    std::unique_ptr<CWnd> m_pHost;
    std::unique_ptr<CDropDownGridWnd> m_pList;
    ROWCOL m_nRow = 0;
    ROWCOL m_nCol = 0;
    bool m_bEndQueued = false;
    // The editor is the sole owner of this flag; queued calls hold weak pointers to it, which
    // expire when the editor is destroyed.
    std::shared_ptr<bool> m_pAlive = std::make_shared<bool>(true);
};

// A path typed or chosen with the button at the cell's right: a file, or a
// folder in folder mode.
class CBrowseEditCtrl : public CGridButtonEdit {
public:
    CBrowseEditCtrl(CGridCore* pGrid, WORD nID, bool bFolder) : CGridButtonEdit(pGrid, nID), m_bFolder(bFolder) {}
    using CGridControl::OnClickedButton;
    void OnClickedButton(CGridChild*) override
    {
        // The cell is noted before the chooser runs, because the chooser handles events of its own
        // until it closes.
        const ROWCOL nRow = GetRow();
        const ROWCOL nCol = GetCol();
        const CString strOld = Grid()->GetValueRowCol(nRow, nCol);
        CString strChosen;
        if (m_bFolder) {
            const QString folder =
                QFileDialog::getExistingDirectory(nullptr, QString(), QString::fromUtf8(strOld.GetString()));
            strChosen = folder.toUtf8().constData();
        } else {
            CFileDialog dlg(TRUE, nullptr, strOld, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST);
            if (dlg.DoModal() == IDOK)
                strChosen = dlg.GetPathName();
        }
        // A cancelled chooser leaves the text empty, and then the cell keeps its old path.
        if (!strChosen.IsEmpty())
            Grid()->SetValueRange(CGridRange(nRow, nCol), strChosen);
    }
    const char* GetControlClass() const override { return "CBrowseEditCtrl"; }

private:
    bool m_bFolder;
};

// Lists the control numbers that SetupGrid registers. FindPropertyRow uses it to turn down rows
// whose value cell has no editor of this grid, so a new control number belongs here as well as in
// ShowProperties and CollectValues.
bool IsGridEditor(WORD nControl)
{
    switch (nControl) {
    case kPropEdit:
    case kPropPassword:
    case kPropChoice:
    case kPropCheckList:
    case kPropValueList:
    case kPropFile:
    case kPropFolder: return true;
    default: return false;
    }
}

} // namespace

IMPLEMENT_DYNAMIC(CPropGrid, ZTGrid)

BEGIN_MESSAGE_MAP(CPropGrid, ZTGrid)
    ON_WM_KEYDOWN()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CPropGrid::CPropGrid() = default;
CPropGrid::~CPropGrid() = default;

// A text without a number also converts to 0, so 0 is accepted only when the text is exactly "0".
// Thus "3" gives the name of type 3, while "", "abc" and "12" give the name of the invalid type.
CString CPropGrid::TypeName(const CString& strType)
{
    const char* p = strType.GetString();
    char* end = nullptr;
    const long n = std::strtol(p, &end, 10);
    // A number, or exactly "0", indexes the table; anything else is invalid.
    if ((n != 0 || strType == "0") && n >= 0 && n <= kInvalidType)
        return srvlink2::AgentValueTypeName(static_cast<int>(n));
    return srvlink2::AgentValueTypeName(kInvalidType);
}

// Returns -1 for a number outside 0 to 11. Unlike TypeName it gives 0 for a text without a number;
// FindPropertyRow is not misled, because the row then shows the invalid type's name and the
// comparison fails.
int CPropGrid::TypeNumber(const CString& strType)
{
    const long n = std::strtol(strType.GetString(), nullptr, 10);
    return n >= 0 && n <= kInvalidType ? static_cast<int>(n) : -1;
}

// Needs an attached window, since the widths are computed from its client area, and must run
// before ShowProperties, which names the controls registered here by number.
void CPropGrid::SetupGrid()
{
    SetRowCount(0);
    SetColCount(4);
    HideCols(0, 0, FALSE);
    const UINT titles[4] = {IDS_PROPGRID_NAME, IDS_PROPGRID_VALUE, IDS_PROPGRID_TYPE, IDS_PROPGRID_DESCRIPTION};
    for (ROWCOL c = 1; c <= 4; ++c)
        SetValueRange(CGridRange(0, c), SchemaString(titles[c - 1]));
    CRect client;
    GetClientRect(&client);
    for (int c = 0; c <= 4; ++c) {
        const int nWidth = static_cast<int>(kColumnShare[c] * client.Width());
        // Kept as the least width of the column, which OnSize does not go below.
        m_setupWidths[c] = nWidth;
        SetColWidth(static_cast<ROWCOL>(c), static_cast<ROWCOL>(c), nWidth);
    }
    RegisterControl(kPropEdit, new CGridEditControl(this, kPropEdit));
    RegisterControl(kPropPassword, new CGridPasswordControl(this, kPropPassword));
    RegisterControl(kPropChoice, new CGridComboBox(this, kPropChoice, CGridComboBox::Store::ListText));
    RegisterControl(kPropCheckList, new CCheckListControl(this, kPropCheckList));
    RegisterControl(kPropValueList, new CDropGridCtrl(this, kPropValueList));
    RegisterControl(kPropFile, new CBrowseEditCtrl(this, kPropFile, false));
    RegisterControl(kPropFolder, new CBrowseEditCtrl(this, kPropFolder, true));
}

// Returns 0 on success, 1 without an array and 2 if the columns are missing. With bFromProfile 0
// it rebuilds the rows and shows the default values; otherwise it leaves the rows as they are and
// puts the actual values into those that match.
int CPropGrid::ShowProperties(AgentPropArray* pProps, int bFromProfile)
{
    if (pProps == nullptr)
        return 1;
    if (GetColCount() < 4)
        return 2;
    const ROWCOL n = static_cast<ROWCOL>(pProps->GetSize());
    // The read-only lock is lifted while the cells are filled, since some may be read-only from an
    // earlier call, and its former state is put back afterwards.
    const BOOL bLocked = IsLockReadOnly();
    SetLockReadOnly(FALSE);
    if (!bFromProfile) {
        // Just the pointer is kept, and CollectValues writes through it later. In profile mode it
        // is left unchanged, so collecting still fills the array the rows were built from.
        m_pShown = pProps;
        SetRowCount(n);
        // Rows may be left over from an earlier array, so their old values and read-only marks are
        // cleared first.
        if (n > 0)
            SetStyleRange(CGridRange(1, kValueCol, n, kValueCol), CGridStyle().SetValue("").SetReadOnly(FALSE));
        for (ROWCOL r = 1; r <= n; ++r) {
            const AgentProperty& p = *pProps->GetAt(static_cast<INT_PTR>(r - 1));
            SetValueRange(CGridRange(r, kNameCol), p.m_strName);
            SetValueRange(CGridRange(r, kDescriptionCol), p.m_strDescription);
            SetValueRange(CGridRange(r, kTypeCol), TypeName(p.m_strValidType));
        }
    }
    for (INT_PTR i = 0; i < pProps->GetSize(); ++i) {
        const AgentProperty& p = *pProps->GetAt(i);
        // A profile may hold properties that are not shown, or shown with another type. These give
        // row 0 and are skipped.
        const ROWCOL r = bFromProfile ? FindPropertyRow(&p) : static_cast<ROWCOL>(i + 1);
        if (r == 0)
            continue;
        const CStringArray& values = bFromProfile ? p.m_actualValues : p.m_defaultValues;
        CString strChoices;
        unsigned long mask = 0;
        for (INT_PTR k = 0; k < p.m_validValues.GetSize(); ++k) {
            strChoices += p.m_validValues[k] + "\n";
            for (INT_PTR v = 0; v < values.GetSize(); ++v)
                if (values[v].Find(p.m_validValues[k]) >= 0)
                    mask |= 1UL << (k % 32);
        }
        CString strMask;
        // Bit 31 makes the number negative: that bit alone is written as "-2147483648". strtoul
        // accepts the minus sign and wraps the result, so the low 32 bits, which the readers test,
        // come back unchanged.
        strMask.Format("%ld", static_cast<long>(static_cast<int>(mask)));
        CString strCardinality = p.m_strCardinality;
        strCardinality.MakeUpper();
        const bool bMany = strCardinality == "N";
        const bool bValid = p.m_validValues.GetSize() > 0;
        CGridStyle style;
        // A multiple property with cardinality "N" gets the free list, or the check list if it has
        // valid values. With another cardinality its valid values become a choice of one, and
        // without valid values no control is set here.
        if (p.m_bIsMultiple) {
            if (bMany && !bValid) {
                CString strList;
                for (INT_PTR v = 0; v < values.GetSize(); ++v)
                    strList += (v > 0 ? "\n" : "") + values[v];
                style.SetControl(kPropValueList).SetInterior(kSilver).SetValue(strList);
            } else if (bMany) {
                // For the valid values Read and Write and the value "Write", the choice list is
                // "\nRead\nWrite\n" and the mask is "2".
                style.SetControl(kPropCheckList).SetChoiceList("\n" + strChoices).SetValue(strMask);
            } else if (bValid) {
                style.SetControl(kPropChoice)
                    .SetChoiceList(strChoices)
                    .SetValue(values.IsEmpty() ? CString() : values[0]);
            } else {
                continue;
            }
        } else {
            // Only a single value is put into the style, and only then is the read-only mark of
            // the property applied.
            if (values.GetSize() == 1)
                style.SetValue(values[0]).SetReadOnly(p.m_bIsReadOnly ? TRUE : FALSE);
            // The path types are tested before the hidden mark, so a hidden file or folder
            // property still gets its browse button instead of the password control.
            if (p.m_strValidType == "9")
                style.SetControl(kPropFolder);
            else if (p.m_strValidType == "10")
                style.SetControl(kPropFile);
            else if (p.m_bIsHidden)
                style.SetControl(kPropPassword);
            else
                style.SetControl(kPropEdit);
        }
        SetStyleRange(CGridRange(r, kValueCol), style);
    }
    SetLockReadOnly(bLocked);
    // Only the value column stays open to editing. Columns can be styled only if there is a row,
    // hence the test.
    if (GetRowCount() > 0) {
        const CGridStyle readOnly = CGridStyle().SetReadOnly(TRUE);
        SetStyleRange(CGridRange(1, kNameCol, GetRowCount(), kNameCol), readOnly);
        SetStyleRange(CGridRange(1, kTypeCol, GetRowCount(), kDescriptionCol), readOnly);
    }
    return 0;
}

CStringArray* CPropGrid::GetCellValues(ROWCOL nRow, CStringArray& values)
{
    // Removal runs from the end so that the indexes still to be visited do not shift. The cell
    // text "a\n\nb" gives "a" and "b"; the result is the caller's own array.
    SplitLines(GetValueRowCol(nRow, kValueCol), values);
    for (INT_PTR i = values.GetSize() - 1; i >= 0; --i)
        if (values[i].IsEmpty())
            values.RemoveAt(i);
    return &values;
}

void CPropGrid::SetValueMaxLength(ROWCOL nRow, int nLength)
{
    // A row outside the grid is ignored, and so is row 0, which holds the titles.
    if (nRow >= 1 && nRow <= GetRowCount())
        SetStyleRange(CGridRange(nRow, kValueCol), CGridStyle().SetMaxLength(nLength));
}

AgentPropArray* CPropGrid::CollectValues(AgentPropArray* pProps)
{
    // The array last shown takes precedence, and pProps is used only if none was shown. The caller
    // should go on with the returned array, which is the one that was filled.
    AgentPropArray* pTarget = m_pShown != nullptr ? m_pShown : pProps;
    if (pTarget == nullptr)
        return nullptr;
    // A text still being typed is not in the cell yet; ending the edit puts it there before the
    // rows are read.
    if (IsActiveCurrentCell())
        EndEditing();
    for (INT_PTR i = 0; i < pTarget->GetSize() && static_cast<ROWCOL>(i + 1) <= GetRowCount(); ++i) {
        AgentProperty& p = *pTarget->GetAt(i);
        const ROWCOL r = static_cast<ROWCOL>(i + 1);
        // The old values go first, whatever the control. A property whose cell has none of the
        // controls below ends with no actual values.
        p.m_actualValues.RemoveAll();
        const CGridStyle style = ComposeStyleRowCol(r, kValueCol);
        switch (style.GetControl()) {
        case kPropEdit:
        case kPropPassword:
        case kPropFile:
        case kPropFolder:
        // These cells always give exactly one value, so an empty cell adds an empty string and
        // does not leave the list empty.
        case kPropChoice: p.m_actualValues.Add(GetValueRowCol(r, kValueCol)); break;
        case kPropCheckList: {
            const unsigned long mask = std::strtoul(GetValueRowCol(r, kValueCol), nullptr, 10);
            for (INT_PTR k = 0; k < p.m_validValues.GetSize() && k < 32; ++k)
                if ((mask >> k) & 1UL)
                    p.m_actualValues.Add(p.m_validValues[k]);
            break;
        }
        case kPropValueList: {
            CStringArray values;
            GetCellValues(r, values);
            p.m_actualValues.Append(values);
            break;
        }
        default: break;
        }
        // Values of type 1 are stored as "Yes" or "No" only. "TRUE" and "yes" become "Yes";
        // anything else, an empty text included, becomes "No".
        const int nType = std::atoi(p.m_strValidType);
        if (nType == 1) {
            for (INT_PTR v = 0; v < p.m_actualValues.GetSize(); ++v) {
                const CString& value = p.m_actualValues[v];
                p.m_actualValues[v] =
                    value.CompareNoCase("Yes") == 0 || value.CompareNoCase("true") == 0 ? "Yes" : "No";
            }
        }
    }
    return pTarget;
}

// The position passed in is where the search starts, and it is replaced only on success. A row or
// column of 0, or past the end, counts as 1.
BOOL CPropGrid::FindCellText(ROWCOL& nRow, ROWCOL& nCol, const CString& strText)
{
    const ROWCOL nRows = GetRowCount();
    const ROWCOL nCols = GetColCount();
    ROWCOL r = nRow == 0 || nRow > nRows ? 1 : nRow;
    ROWCOL c = nCol == 0 || nCol > nCols ? 1 : nCol;
    // The start column applies to the first row only: from row 2, column 3, the search goes on at
    // row 3, column 1.
    for (; r <= nRows; ++r, c = 1) {
        for (; c <= nCols; ++c) {
            if (CGridCore::GetValueRowCol(r, c) == strText) {
                nRow = r;
                nCol = c;
                return TRUE;
            }
        }
    }
    return FALSE;
}

ROWCOL CPropGrid::FindPropertyRow(const AgentProperty* pProp)
{
    if (pProp == nullptr)
        return 0;
    ROWCOL nRow = 1;
    ROWCOL nCol = 1;
    if (!FindCellText(nRow, nCol, pProp->m_strName))
        return 0;
    const int nType = TypeNumber(pProp->m_strValidType);
    // A matching name is not enough: the type shown in the row must be the same, and an invalid
    // type never matches.
    if (nType < 0 || nType == kInvalidType ||
        CGridCore::GetValueRowCol(nRow, kTypeCol) != srvlink2::AgentValueTypeName(nType))
        return 0;
    // Row 0 holds the titles, so 0 can stand for "not found".
    return IsGridEditor(ComposeStyleRowCol(nRow, kValueCol).GetControl()) ? nRow : 0;
}

// Moves along the row and wraps at its ends. With 3 rows and 4 columns, forward from row 3, column
// 4 leads to row 1, column 1, and back from there leads to row 3, column 4.
void CPropGrid::MoveCurrentCell(bool bBack)
{
    const ROWCOL nRows = GetRowCount();
    const ROWCOL nCols = GetColCount();
    if (nRows == 0 || nCols == 0)
        return;
    ROWCOL nRow = 1;
    ROWCOL nCol = 1;
    if (!GetCurrentCell(nRow, nCol)) {
        nRow = 1;
        // Without a current cell the column is set one step off, so that the move below lands on
        // row 1, column 1 in both directions.
        nCol = bBack ? 2 : 0;
    }
    if (bBack) {
        if (nCol <= 1) {
            nCol = nCols;
            nRow = nRow <= 1 ? nRows : nRow - 1;
        } else {
            --nCol;
        }
    } else if (nCol >= nCols) {
        nCol = 1;
        nRow = nRow >= nRows ? 1 : nRow + 1;
    } else {
        ++nCol;
    }
    SetCurrentCell(nRow, nCol);
}

void CPropGrid::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_TAB || nChar == VK_RETURN) {
        // GetKeyState is negative while the key is down, so Shift reverses the direction.
        MoveCurrentCell(GetKeyState(VK_SHIFT) < 0);
        return;
    }
    ZTGrid::OnKeyDown(nChar, nRepCnt, nFlags);
}

BOOL CPropGrid::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_TAB || pMsg->wParam == VK_RETURN)) {
        ROWCOL nRow = 0;
        ROWCOL nCol = 0;
        const bool bEditing = IsActiveCurrentCell();
        const bool bPassword =
            bEditing && GetCurrentCell(nRow, nCol) && ComposeStyleRowCol(nRow, nCol).GetControl() == kPropPassword;
        // Enter during editing goes on to the base class, except in a password cell, where it ends
        // the edit and moves on like Tab. TRUE keeps the handled keys from the dialog's own Tab
        // and Enter handling.
        if (pMsg->wParam == VK_TAB || !bEditing || bPassword) {
            if (bEditing)
                EndEditing();
            MoveCurrentCell(GetKeyState(VK_SHIFT) < 0);
            return TRUE;
        }
    }
    return ZTGrid::PreTranslateMessage(pMsg);
}

void CPropGrid::OnSize(UINT nType, int cx, int cy)
{
    ZTGrid::OnSize(nType, cx, cy);
    // A window without width would only bring the columns back to their setup widths, so they are
    // left alone.
    if (cx <= 0)
        return;
    // Columns grow with the window but do not shrink below their setup width. If column 1 was set
    // up with 109 pixels, a width of 400 would give 72, so it stays at 109; a width of 1010 makes
    // it 181.
    for (ROWCOL c = 0; c <= GetColCount() && c < 5; ++c)
        SetColWidth(c, c, std::max(static_cast<int>(kColumnShare[c] * cx), m_setupWidths[c]));
}

} // namespace bowright
