/*
 * Lets a test drive the running Monitor: each verb of the table at the end reads its arguments
 * from a stream, finds the window it is about through the application object or Qt's active modal
 * widget, acts on it and answers with tab-separated lines through Note. Windows are looked up
 * afresh by every verb and may be missing, which is answered rather than treated as an error.
 * Verbs that can end a dialog or start another one note their answer before they act, except Run,
 * which answers afterwards. Beside the table, NoteFigures is called with figures to log and keeps
 * the last line noted, the one piece of state held here between calls.
 */
#include "apptestfixture_p.h"

#include <monitorapp/cmainframe.h>
#include <monitorapp/cmonitorapp.h>
#include <monitorapp/cstatviews.h>
#include <monitorapp/dlgmonitor.h>

#include <monitordialogs/cbodlg.h>

#include <monitor/ccotree.h>
#include <monitor/crzobj.h>
#include <monitor/crzserver.h>

#include <afx/ccmdui.h>
#include <afx/ctoolbar.h>
#include <afx/clistctrl.h>
#include <afx/commctrl.h>
#include <afx/cview.h>
#include <afx/cwnd.h>
#include <afx/winmsg.h>

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMargins>
#include <QStyle>
#include <QTreeView>
#include <QWidget>

#include <algorithm>
#include <istream>
#include <iterator>
#include <string>
#include <vector>

namespace monitor::apptest {

namespace {

// The application object while the fixture runs.
CMonitorApp* App()
{
    // The callers test this for null before they ask for the main frame.
    return appfixture::StartedApp<CMonitorApp>();
}
// The last line NoteFigures noted. It starts empty, and a line with its two tabs never is, so the
// first figures are always noted.
CString g_strFigures;

// Null without an application or frame, and also while the active view is of another class: the
// list verbs reach the four lists just while the system view is in front.
DlgMonitor* SystemView()
{
    CMainFrame* pFrame = App() != nullptr ? App()->GetMainFrame() : nullptr;
    return pFrame != nullptr ? dynamic_cast<DlgMonitor*>(pFrame->GetActiveView()) : nullptr;
}

// The list stays a member of the view, so the pointer must not outlive it. An unknown name gives
// null; the loops below that run over the four fixed names use the result unchecked, so their
// spellings must match these.
TreeMonitor* ListNamed(DlgMonitor& view, const std::string& strList)
{
    if (strList == "collaborations")
        return &view.m_collaborations;
    if (strList == "connectors")
        return &view.m_connectors;
    if (strList == "maps")
        return &view.m_maps;
    if (strList == "relationships")
        return &view.m_relationships;
    return nullptr;
}

// Works backwards from an image index by looking up each light's image and comparing; the first
// match wins. An index that belongs to none of the four lights gives "none".
const char* LightNameOf(int nImage)
{
    for (const char* pszName : {"LightGreen", "LightYellow", "LightRed", "LightNone"})
        if (LookupImage(pszName) == nImage)
            return pszName;
    return "none";
}

void Lists(std::istream&)
{
    // Without a system view no rows are noted, but the end line below still is, so a test waiting
    // for it does not hang.
    if (DlgMonitor* pView = SystemView()) {
        for (const char* pszList : {"collaborations", "connectors", "maps", "relationships"}) {
            TreeMonitor* pList = ListNamed(*pView, pszList);
            for (int i = 0; i < pList->GetItemCount(); ++i) {
                LVITEM item{};
                // Asks for the image index alone; the texts are read separately with GetItemText.
                item.mask = LVIF_IMAGE;
                item.iItem = i;
                pList->GetItem(&item);
                Note("row", CString(pszList) + "\t" + pList->GetItemText(i, 0) + "\t" + LightNameOf(item.iImage) +
                                "\t" + pList->GetItemText(i, 1) + "\t" + pList->GetItemText(i, 2));
            }
        }
    }
    Note("lists", "end");
}

void Select(std::istream& args)
{
    std::string strList;
    args >> strList;
    // The name is the rest of the line, not one word, so it may contain blanks.
    const std::string strName = appfixture::RestOfLine(args);
    DlgMonitor* pView = SystemView();
    TreeMonitor* pList = pView != nullptr ? ListNamed(*pView, strList) : nullptr;
    if (pList != nullptr) {
        for (int i = 0; i < pList->GetItemCount(); ++i) {
            if (pList->GetItemText(i, 0) != strName.c_str())
                continue;
            pList->SetItemState(i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            // Clears the mark in all four lists, this one included, so that a single list holds a
            // right-clicked item. The new index must therefore be set after the loop, or it would
            // be wiped again.
            for (const char* pszList : {"collaborations", "connectors", "maps", "relationships"})
                ListNamed(*pView, pszList)->m_nRightClicked = -1;
            pList->m_nRightClicked = i;
            Note("select", "1");
            return;
        }
    }
    Note("select", "0");
}

// "listitem\t<rect>" of the item on the screen (empty when not listed).
void ListItem(std::istream& args)
{
    std::string strList;
    args >> strList;
    const std::string strName = appfixture::RestOfLine(args);
    DlgMonitor* pView = SystemView();
    TreeMonitor* pList = pView != nullptr ? ListNamed(*pView, strList) : nullptr;
    // The null test sits in the loop condition, so a missing list, an unknown name and a failed
    // rectangle all end at the one empty answer below.
    for (int i = 0; pList != nullptr && i < pList->GetItemCount(); ++i) {
        if (pList->GetItemText(i, 0) != strName.c_str())
            continue;
        CRect rect;
        // LVIR_BOUNDS asks for the whole row, not just its icon or label.
        if (!pList->GetItemRect(i, &rect, LVIR_BOUNDS))
            break;
        appfixture::NoteClientRect("listitem", *pList, rect);
        return;
    }
    Note("listitem", "");
}

void Run(std::istream& args)
{
    UINT nId = 0;
    args >> nId;
    CMainFrame* pFrame = App() != nullptr ? App()->GetMainFrame() : nullptr;
    if (pFrame == nullptr) {
        Note("run", "0");
        return;
    }
    // Asked as its menu item would be, then sent when enabled.
    struct Probe : CCmdUI {
        // Catches the answer of the command's update handler in a plain flag. The other setters
        // are empty because handlers may call them too, and there is no real menu item to change.
        void Enable(BOOL bOn) override { m_bEnabled = bOn; }
        void SetCheck(int) override {}
        void SetRadio(BOOL) override {}
        void SetText(LPCTSTR) override {}
        // Starts TRUE, so the command counts as enabled unless Enable is called with FALSE.
        BOOL m_bEnabled = TRUE;
    } state;
    state.m_nID = nId;
    state.DoUpdate(pFrame, TRUE);
    CString strLine;
    // Formatted before the command runs, so it tells the state at the time of asking: "57601\t0"
    // for a disabled command 57601, which is then not sent.
    strLine.Format("%u\t%d", nId, state.m_bEnabled ? 1 : 0);
    if (state.m_bEnabled)
        pFrame->SendMessage(WM_COMMAND, nId, 0);
    // SendMessage returns when the handler is done, so a command that runs a modal dialog is
    // answered after that dialog has closed. A test has to work the dialog first and must not wait
    // for this line before doing so.
    Note("run", strLine);
}

// Clicks the button with the given id in the open modal dialog, as the
// person would; answers whether there was one to click.
void Press(std::istream& args)
{
    int nId = 0;
    args >> nId;
    QWidget* pModal = QApplication::activeModalWidget();
    CWnd* pDialog = pModal != nullptr ? CWnd::FromHandle(CWnd::GetHandleOf(pModal)) : nullptr;
    // An id that is missing or not a number leaves nId at 0, which is refused here together with
    // ids the dialog does not have.
    if (pDialog == nullptr || nId == 0 || pDialog->GetDlgItem(nId) == nullptr) {
        Note("press", "0");
        return;
    }
    CString strLine;
    strLine.Format("%d\t1", nId);
    // Noted before the click, because the click may close the dialog or open another and would
    // hold the answer back until then.
    Note("press", strLine);
    pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED), 0);
}

// The modal dialog in front, as its window object.
CWnd* ModalDialog()
{
    // With dialogs stacked on each other this is the topmost one, so the dialog verbs work on what
    // the person could use at that moment.
    QWidget* pModal = QApplication::activeModalWidget();
    return pModal != nullptr ? CWnd::FromHandle(CWnd::GetHandleOf(pModal)) : nullptr;
}

// Null when there is no dialog, no control with that id, or a control that is not a list, so
// callers need a single test.
CListCtrl* ModalList(int nId)
{
    CWnd* pDialog = ModalDialog();
    return pDialog != nullptr ? dynamic_cast<CListCtrl*>(pDialog->GetDlgItem(nId)) : nullptr;
}

// Splits at every tab and keeps empty fields: "a\t\tb" gives "a", "" and "b". A line without tabs,
// even an empty one, gives one field, so the result is never empty and front() may be used on it.
std::vector<std::string> TabFields(const std::string& strLine)
{
    std::vector<std::string> fields;
    size_t nFrom = 0;
    for (size_t nAt = strLine.find('\t'); nAt != std::string::npos; nAt = strLine.find('\t', nFrom)) {
        fields.push_back(strLine.substr(nFrom, nAt - nFrom));
        nFrom = nAt + 1;
    }
    fields.push_back(strLine.substr(nFrom));
    return fields;
}

// "dlgcolumn\t<header>" per column and "dlgrow\t<selected 1|0>\t<text>..."
// per item of a list of the modal dialog, then "dlglist\t<items>\t<columns>".
void DialogList(std::istream& args)
{
    int nId = 0;
    args >> nId;
    CListCtrl* pList = ModalList(nId);
    if (pList == nullptr) {
        Note("dlglist", "none");
        return;
    }
    const int nColumns = pList->GetColumnCount();
    for (int c = 0; c < nColumns; ++c) {
        char szHeader[256] = {};
        LVCOLUMN column{};
        column.mask = LVCF_TEXT;
        column.pszText = szHeader;
        // The size includes the terminating zero, so a header text can take up to 255 characters.
        column.cchTextMax = sizeof szHeader;
        pList->GetColumn(c, &column);
        Note("dlgcolumn", szHeader);
    }
    for (int i = 0; i < pList->GetItemCount(); ++i) {
        CString strRow = (pList->GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED) != 0 ? "1" : "0";
        // A list without columns still has an item text, so at least column 0 is read. With two
        // columns a selected row reads "1\t<first>\t<second>".
        for (int c = 0; c < std::max(1, nColumns); ++c)
            strRow += "\t" + pList->GetItemText(i, c);
        Note("dlgrow", strRow);
    }
    CString strEnd;
    strEnd.Format("%d\t%d", pList->GetItemCount(), nColumns);
    Note("dlglist", strEnd);
}

// Selects exactly the items of the modal dialog's list that the test picks
// and tells the dialog as the list does after a click; "<verb>\t<count>".
template <typename Picks> void SelectInList(const char* pszVerb, int nId, Picks picks)
{
    CWnd* pDialog = ModalDialog();
    CListCtrl* pList = ModalList(nId);
    // -1 tells a missing list from a list in which nothing was picked, which answers 0.
    if (pList == nullptr) {
        Note(pszVerb, "-1");
        return;
    }
    int nLast = -1, nCount = 0;
    for (int i = 0; i < pList->GetItemCount(); ++i) {
        const bool bOn = picks(i, std::string(pList->GetItemText(i, 0).GetString()));
        // The mask names the selected bit alone: items not picked lose their selection, and the
        // focus is left as it is until the last picked item gets it below. Picking rows 1 and 3
        // gives a count of 2 and the focus on row 3.
        pList->SetItemState(i, bOn ? LVIS_SELECTED : 0, LVIS_SELECTED);
        if (bOn) {
            nLast = i;
            ++nCount;
        }
    }
    if (nLast >= 0)
        pList->SetItemState(nLast, LVIS_FOCUSED, LVIS_FOCUSED);
    CString strCount;
    strCount.Format("%d", nCount);
    // The count goes out before the dialog is told, since its handler may run for as long as it
    // likes.
    Note(pszVerb, strCount);
    // Filled in by hand and sent once for the whole selection, with the last picked item in it.
    // When nothing was picked, iItem is -1 and the new state and item data are 0. The structure
    // may live on the stack because SendMessage returns after the handler has used it.
    NMLISTVIEW nm{};
    nm.hdr.hwndFrom = pList->GetSafeHwnd();
    nm.hdr.idFrom = static_cast<UINT_PTR>(nId);
    nm.hdr.code = LVN_ITEMCHANGED;
    nm.iItem = nLast;
    nm.uChanged = LVIF_STATE;
    nm.uNewState = nLast >= 0 ? LVIS_SELECTED | LVIS_FOCUSED : 0;
    nm.lParam = nLast >= 0 ? static_cast<LPARAM>(pList->GetItemData(nLast)) : 0;
    pDialog->SendMessage(WM_NOTIFY, static_cast<WPARAM>(nId), reinterpret_cast<LPARAM>(&nm));
}

// "dlgselect <id> <text>\t<text>...": the items whose first column is one of
// the texts ("*": every item).
void DialogSelect(std::istream& args)
{
    int nId = 0;
    args >> nId;
    const std::vector<std::string> texts = TabFields(appfixture::RestOfLine(args));
    // The star has its meaning only as the sole field; beside other texts it is looked for
    // literally.
    const bool bAll = texts.size() == 1 && texts.front() == "*";
    // Every item with a matching first column is selected, so equal texts are all taken. A text
    // that is not in the list shows only as a lower count.
    SelectInList("dlgselect", nId, [&](int, const std::string& strText) {
        return bAll || std::find(texts.begin(), texts.end(), strText) != texts.end();
    });
}

// "dlgselectrow <id> <position>": the one item at that position.
void DialogSelectRow(std::istream& args)
{
    int nId = 0, nRow = -1;
    args >> nId >> nRow;
    // When the line ends after the id, nRow stays -1. That, like a position past the end, matches
    // no item, so the selection is cleared and the answer is 0.
    SelectInList("dlgselectrow", nId, [nRow](int nItem, const std::string&) { return nItem == nRow; });
}

// "dlgcheck <id> [0|1]": clicks the modal dialog's check box or radio button
// when it is not in the state asked; "dlgcheck\t<id>\t<state after>".
void DialogCheck(std::istream& args)
{
    // When the line ends after the id, nWanted stays -1 and the verb only reports the state.
    int nId = 0, nWanted = -1;
    args >> nId >> nWanted;
    CWnd* pDialog = ModalDialog();
    CWnd* pItem = pDialog != nullptr ? pDialog->GetDlgItem(nId) : nullptr;
    auto* pButton = pItem != nullptr ? qobject_cast<QAbstractButton*>(pItem->GetWidget()) : nullptr;
    CString strLine;
    // The state is -1 when the control is missing or is no button.
    strLine.Format("%d\t%d", nId, pButton != nullptr ? (pButton->isChecked() ? 1 : 0) : -1);
    if (pButton != nullptr && nWanted >= 0 && pButton->isChecked() != (nWanted == 1)) {
        // This line gives the state asked for, not one read back, because it is noted before the
        // click and its handlers run.
        strLine.Format("%d\t%d", nId, nWanted);
        Note("dlgcheck", strLine);
        // A click and not setChecked, which would change the state without the clicked signal that
        // a handler may be waiting for.
        pButton->click();
        return;
    }
    Note("dlgcheck", strLine);
}

// "dlgsettext <id> <text>": the text typed over the modal dialog's edit.
void DialogSetText(std::istream& args)
{
    int nId = 0;
    args >> nId;
    const std::string strText = appfixture::RestOfLine(args);
    CWnd* pDialog = ModalDialog();
    CWnd* pItem = pDialog != nullptr ? pDialog->GetDlgItem(nId) : nullptr;
    if (pItem == nullptr) {
        Note("dlgsettext", "0");
        return;
    }
    if (auto* pEdit = qobject_cast<QLineEdit*>(pItem->GetWidget())) {
        // Selecting first makes insert replace the old text, and insert respects the field's
        // validator and maximum length as typing does. An empty text clears the field.
        pEdit->selectAll();
        pEdit->insert(QString::fromUtf8(strText.c_str()));
    } else {
        // A control that is not a single-line edit has its whole text set through the window call.
        pItem->SetWindowText(strText.c_str());
    }
    Note("dlgsettext", "1");
}

// "dlggettext <id>": "dlggettext\t<text>" of the modal dialog's control.
void DialogGetText(std::istream& args)
{
    int nId = 0;
    args >> nId;
    CWnd* pDialog = ModalDialog();
    CString strText;
    if (pDialog != nullptr)
        pDialog->GetDlgItemText(nId, strText);
    // An answer has to stay on one line. Carriage returns go first, so that "a\r\nb" becomes "a b"
    // with one blank. Without a dialog the text is empty, the same answer as for an empty control.
    strText.Replace("\r", "");
    strText.Replace("\n", " ");
    Note("dlggettext", strText);
}

// "dlgcombo <id> <index>": the entry chosen in the modal dialog's combo box.
void DialogCombo(std::istream& args)
{
    int nId = 0, nIndex = 0;
    args >> nId >> nIndex;
    CWnd* pDialog = ModalDialog();
    CWnd* pItem = pDialog != nullptr ? pDialog->GetDlgItem(nId) : nullptr;
    auto* pCombo = pItem != nullptr ? qobject_cast<QComboBox*>(pItem->GetWidget()) : nullptr;
    // The index counts from 0 and is checked before use, so a wrong one leaves the box as it was.
    if (pCombo == nullptr || nIndex < 0 || nIndex >= pCombo->count()) {
        Note("dlgcombo", "0");
        return;
    }
    pCombo->setCurrentIndex(nIndex);
    Note("dlgcombo", "1");
    // The dialog is told with an explicit selection message, after the entry is set so that its
    // handler reads the new one.
    pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(nId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(pItem->GetSafeHwnd()));
}

// Notes hItem and the siblings after it, going into each one's children before the next, so the
// nesting of calls is as deep as the tree. A null item, from an empty tree or a leaf, notes
// nothing and ends the recursion.
void NoteTree(const SECTreeCtrl& tree, HTREEITEM hItem, int nDepth)
{
    for (; hItem != nullptr; hItem = tree.GetNextSiblingItem(hItem)) {
        CString strLine;
        strLine.Format("%d\t%s\t%s", nDepth, tree.GetItemString(hItem, 0).GetString(),
                       tree.GetItemString(hItem, 1).GetString());
        Note("bonode", strLine);
        NoteTree(tree, tree.GetChildItem(hItem), nDepth + 1);
    }
}

// The business object dump in front: "bo\t<definition>\t<verb>\t<raw view
// 1|0>\t<raw only 1|0>", a "bonode\t<depth>\t<attribute>\t<value>" line per
// item of its tree, depth first, then "dlgtree\tend".
void DialogTree(std::istream&)
{
    // The cast also takes null, so no dialog and a dialog of another class are both answered with
    // "none".
    auto* pDump = dynamic_cast<CBODlg*>(ModalDialog());
    if (pDump == nullptr) {
        Note("dlgtree", "none");
        return;
    }
    Note("bo", pDump->m_strDefinition + "\t" + pDump->m_strVerb + "\t" + (pDump->m_rawView ? "1" : "0") + "\t" +
                   (pDump->m_rawOnly ? "1" : "0"));
    NoteTree(pDump->m_tree, pDump->m_tree.GetRootItem(), 0);
    Note("dlgtree", "end");
}

// "savefile <path>": the file question in front answered with the path as
// typed into its name box ("" cancels it); "savefile\t<the name it
// proposed>", or "savefile\tnone" without a file question.
void SaveFile(std::istream& args)
{
    const std::string strPath = appfixture::RestOfLine(args);
    auto* pQuestion = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    // "fileNameEdit" is the object name Qt's own file dialog gives its name box; a dialog without
    // such a child counts as no file question.
    auto* pName = pQuestion != nullptr ? pQuestion->findChild<QLineEdit*>("fileNameEdit") : nullptr;
    if (pName == nullptr) {
        Note("savefile", "none");
        return;
    }
    // Read out before the path replaces it and before the dialog ends.
    Note("savefile", pName->text().toUtf8().constData());
    if (strPath.empty()) {
        pQuestion->reject();
        return;
    }
    pName->setText(QString::fromUtf8(strPath.c_str()));
    // QFileDialog declares accept as protected while QDialog has it public. The call through the
    // base is virtual, so the file dialog's own checks of the name still run.
    static_cast<QDialog*>(pQuestion)->accept();
}

// The same walk as NoteTree. Children are noted whether or not their parent is expanded; the last
// field tells which.
void NoteObjects(const CCOTree& tree, HTREEITEM hItem, int nDepth)
{
    for (; hItem != nullptr; hItem = tree.GetNextSiblingItem(hItem)) {
        CRZObj* pObject = tree.ObjectOf(hItem);
        // The order decides: a missing object is caught before it is used, and a server object
        // that also answers as system is noted as "system".
        const char* pszType = pObject == nullptr                             ? "none"
                              : pObject->IsSystem() != 0                     ? "system"
                              : dynamic_cast<CRZServer*>(pObject) != nullptr ? "server"
                                                                             : "other";
        CString strLine;
        strLine.Format("%d\t%s\t%s\t%d", nDepth, tree.GetItemText(hItem).GetString(), pszType,
                       (tree.GetItemState(hItem, TVIS_EXPANDED) & TVIS_EXPANDED) != 0 ? 1 : 0);
        Note("object", strLine);
        NoteObjects(tree, tree.GetChildItem(hItem), nDepth + 1);
    }
}

// The frame's object tree: an "object\t<depth>\t<text>\t<type>\t<expanded
// 1|0>" line per item (type system, server or other), depth first, then "objects\tend".
void Objects(std::istream&)
{
    CMainFrame* pFrame = App() != nullptr ? App()->GetMainFrame() : nullptr;
    if (pFrame != nullptr)
        NoteObjects(pFrame->GetObjectTree(), pFrame->GetObjectTree().GetRootItem(), 0);
    Note("objects", "end");
}

// "fits <id>": whether the text of the active view's control shows whole:
// "fits\t<1|0>\t<pixels the text needs>\t<pixels it has>\t<text>"
// ("fits\tnone" without such a label or edit).
void Fits(std::istream& args)
{
    int nId = 0;
    args >> nId;
    CMainFrame* pFrame = App() != nullptr ? App()->GetMainFrame() : nullptr;
    CView* pView = pFrame != nullptr ? pFrame->GetActiveView() : nullptr;
    CWnd* pItem = pView != nullptr ? pView->GetDlgItem(nId) : nullptr;
    // A missing view or control leaves this null, which both casts below pass on, so it ends in
    // the "none" answer.
    QWidget* pWidget = pItem != nullptr ? pItem->GetWidget() : nullptr;
    QString text;
    int nRoom = 0;
    if (auto* pLabel = qobject_cast<QLabel*>(pWidget)) {
        text = pLabel->text();
        // contentsRect already leaves out the label's frame, so the margin and the indent are what
        // remains to take off.
        nRoom = pLabel->contentsRect().width() - 2 * pLabel->margin() - 2 * pLabel->indent();
    } else if (auto* pEdit = qobject_cast<QLineEdit*>(pWidget)) {
        // The edit's frame and its own margin of 2 pixels each side.
        text = pEdit->text();
        const int nFrame = pEdit->hasFrame() ? pEdit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
        const QMargins margins = pEdit->textMargins();
        // For an edit 100 pixels wide with a frame of 1 and no text margins this leaves 100 - 2 -
        // 4 = 94 pixels.
        nRoom = pEdit->width() - 2 * nFrame - 4 - margins.left() - margins.right();
    } else {
        Note("fits", "none");
        return;
    }
    // Measured in the control's own font; a text exactly as wide as its room counts as fitting.
    const int nNeeded = QFontMetrics(pWidget->font()).horizontalAdvance(text);
    CString strLine;
    strLine.Format("%d\t%d\t%d\t%s", nNeeded <= nRoom ? 1 : 0, nNeeded, nRoom, text.toUtf8().constData());
    Note("fits", strLine);
}

// "bars\t<toolbar shown 1|0>\t<status bar shown 1|0>".
void Bars(std::istream&)
{
    CMainFrame* pFrame = App() != nullptr ? App()->GetMainFrame() : nullptr;
    if (pFrame == nullptr) {
        Note("bars", "none");
        return;
    }
    // The first text is made a CString because two plain character pointers cannot be joined with
    // +.
    Note("bars", CString(pFrame->IsToolBarShown() ? "1" : "0") + "\t" + (pFrame->IsStatusBarShown() ? "1" : "0"));
}

// "closetoolbar": the toolbar's own close button, as the person clicks it;
// "closetoolbar\t1" (0 without one).
void CloseToolBar(std::istream&)
{
    CMainFrame* pFrame = App() != nullptr ? App()->GetMainFrame() : nullptr;
    QDockWidget* pDock = pFrame != nullptr ? pFrame->GetToolBar().GetDockWidget() : nullptr;
    Note("closetoolbar", pDock != nullptr ? "1" : "0");
    // close() is what the dock's title bar button calls, so the program sees the same close event
    // as from a person.
    if (pDock != nullptr)
        pDock->close();
}

// "filedates": whether the file question in front shows its files' dates
// whole: "filedates\t<1|0>\t<pixels the widest date needs>\t<pixels the
// date column shows>\t<rows>" ("filedates\tnone" without a file question
// in its detail view). "filedates picture <path>" also saves it drawn.
void FileDates(std::istream& args)
{
    std::string strWord, strPath;
    args >> strWord;
    if (strWord == "picture")
        strPath = appfixture::RestOfLine(args);
    auto* pQuestion = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    auto* pTree = pQuestion != nullptr ? pQuestion->findChild<QTreeView*>("treeView") : nullptr;
    // The dialog keeps its detail tree in list view too, but hidden, so being visible is what
    // tells the detail view.
    if (pTree == nullptr || !pTree->isVisible() || pTree->model() == nullptr) {
        Note("filedates", "none");
        return;
    }
    if (!strPath.empty())
        pQuestion->grab().save(QString::fromStdString(strPath), "PNG");
    // Qt's file system model has name, size, type and date as columns 0 to 3.
    constexpr int kDateColumn = 3;
    const QAbstractItemModel* pModel = pTree->model();
    const QModelIndex root = pTree->rootIndex();
    const QFontMetrics metrics(pTree->font());
    // A cell's text between its margins (the style's, each side).
    const int nMargins = 2 * (pTree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, pTree) + 1);
    int nNeeded = 0;
    const int nRows = pModel->rowCount(root);
    for (int i = 0; i < nRows; ++i)
        nNeeded = std::max(nNeeded,
                           metrics.horizontalAdvance(pModel->index(i, kDateColumn, root).data().toString()) + nMargins);
    const QHeaderView* pHeader = pTree->header();
    // Relative to the visible area, so it is negative when the tree is scrolled to the right past
    // the column's start.
    const int nLeft = pHeader->sectionViewportPosition(kDateColumn);
    const int nRight = std::min(nLeft + pHeader->sectionSize(kDateColumn), pTree->viewport()->width());
    // Counts just the part of the column in sight. A column at 400 that is 120 wide in a viewport
    // of 480 shows 480 - 400 = 80; one at -30 shows 90. A column wholly outside would come out
    // negative and is held at 0.
    const int nShown = pHeader->isSectionHidden(kDateColumn) ? 0 : std::max(0, nRight - std::max(nLeft, 0));
    CString strLine;
    // An empty folder answers 0, as there is no date to judge by; the row count lets a test tell
    // this from dates cut off.
    strLine.Format("%d\t%d\t%d\t%d", nRows > 0 && nNeeded <= nShown ? 1 : 0, nNeeded, nShown, nRows);
    Note("filedates", strLine);
}

// A verb has to be entered here to be reachable. For "statistics", any argument other than
// "refresh" passes false.
const appfixture::Verb kVerbs[] = {
    {"lists", Lists},
    {"select", Select},
    {"listitem", ListItem},
    {"run", Run},
    {"press", Press},
    {"dlglist", DialogList},
    {"dlgselect", DialogSelect},
    {"dlgselectrow", DialogSelectRow},
    {"dlgcheck", DialogCheck},
    {"dlgsettext", DialogSetText},
    {"dlggettext", DialogGetText},
    {"dlgcombo", DialogCombo},
    {"dlgtree", DialogTree},
    {"savefile", SaveFile},
    {"objects", Objects},
    {"bars", Bars},
    {"fits", Fits},
    {"filedates", FileDates},
    {"closetoolbar", CloseToolBar},
    {"statistics", [](std::istream& args) { NoteStatistics(appfixture::RestOfLine(args) == "refresh"); }}};

} // namespace

// A const at namespace scope would be private to this source, but the extern declaration in the
// included header makes it visible to the others. The count comes from the table itself, so new
// verbs need no change here.
const appfixture::ProgramFixture kFixture{"MONITOR", kVerbs, std::size(kVerbs)};

void NoteFigures(const CString& strStart, const CString& strUp, const CString& strFailed)
{
    const CString strLine = strStart + "\t" + strUp + "\t" + strFailed;
    // The joined line is compared, so a change in any one of the three texts is noted, while
    // repeated calls with equal figures stay silent. Figures that change and then change back are
    // noted again, as only the last line is kept.
    if (strLine == g_strFigures)
        return;
    g_strFigures = strLine;
    Note("figures", strLine);
}

} // namespace monitor::apptest
