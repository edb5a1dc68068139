#include "apptestfixture_p.h"

#include <bowrightapp/cbobrowser.h>
#include <bowrightapp/cbowrightapp.h>
#include <bowrightapp/cchildframe.h>
#include <bowrightapp/cmainframe.h>

#include <bowrightdoc/cbowrightdoc.h>

#include <bowrightgrids/attrrows.h>
#include <bowrightgrids/cattrgridctrl.h>
#include <bowrightgrids/cbusobjattrsview.h>
#include <bowrightgrids/cbusobjverbsview.h>
#include <bowrightgrids/cverbgridctrl.h>
#include <bowrightwizard/cgeneratewizard.h>
#include <bowrightschema/cpropgrid.h>
#include <bowrightwizard/discoverywizard.h>
#include <bowrightwizard/wizardpages.h>

#include <srvlink2/objclipboard.h>

#include <utils/messagewnd.h>

#include <afx/clipboard.h>
#include <afx/ctreectrl.h>
#include <afx/winstyles.h>
#include <toolkit/sec3dtabcontrol.h>

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QToolBar>
#include <QWidget>

#include <istream>
#include <iterator>

namespace bowright::apptest {

namespace {

// The application object while the fixture runs.
CBowrightApp* App()
{
    return appfixture::StartedApp<CBowrightApp>();
}

void Tree(std::istream&)
{
    CMainFrame* pFrame = App()->GetMainFrame();
    if (CBoBrowser* pBrowser = pFrame != nullptr ? pFrame->GetBrowser() : nullptr)
        appfixture::NoteTreeItems(*pBrowser);
}

HTREEITEM FindItem(CTreeCtrl& tree, HTREEITEM hItem, const CString& strText)
{
    for (; hItem != nullptr; hItem = tree.GetNextSiblingItem(hItem)) {
        if (tree.GetItemText(hItem) == strText)
            return hItem;
        if (HTREEITEM hFound = FindItem(tree, tree.GetChildItem(hItem), strText))
            return hFound;
    }
    return nullptr;
}

// "treeitem\t<rect>" of the browser's item with that text, on the screen.
void TreeItem(std::istream& args)
{
    const CString strText = appfixture::RestOfLine(args).c_str();
    CMainFrame* pFrame = App()->GetMainFrame();
    CBoBrowser* pBrowser = pFrame != nullptr ? pFrame->GetBrowser() : nullptr;
    HTREEITEM hItem = pBrowser != nullptr ? FindItem(*pBrowser, pBrowser->GetRootItem(), strText) : nullptr;
    if (hItem == nullptr)
        return;
    // Its project opened, so that it can be seen.
    appfixture::NoteTreeItemRect("treeitem", *pBrowser, hItem);
}

void Bars(std::istream&)
{
    CMainFrame* pFrame = App()->GetMainFrame();
    if (pFrame == nullptr)
        return;
    const bool bResults =
        pFrame->GetResultsView().GetSafeHwnd() != nullptr && (pFrame->GetResultsView().GetStyle() & WS_VISIBLE) != 0;
    Note("bars", CString(pFrame->IsBrowserVisible() ? "1" : "0") + "\t" + (bResults ? "1" : "0"));
}

void Results(std::istream&)
{
    if (CMainFrame* pFrame = App()->GetMainFrame())
        Note("results", pFrame->GetResultsView().GetText());
}

void Status(std::istream&)
{
    if (CMainFrame* pFrame = App()->GetMainFrame())
        Note("status", pFrame->GetStatusText());
}

void Clipboard(std::istream&)
{
    const UINT nFormat = ::RegisterClipboardFormat(srvlink2::kObjectClipboardFormat);
    Note("clipboard", ::IsClipboardFormatAvailable(nFormat) ? "1" : "0");
}

// The active editor window, null when none.
CChildFrame* ActiveEditor()
{
    CMainFrame* pFrame = App()->GetMainFrame();
    return pFrame != nullptr ? dynamic_cast<CChildFrame*>(pFrame->MDIGetActive()) : nullptr;
}

// The attribute grid of the active editor, null when none.
CAttrGridCtrl* ActiveGrid()
{
    CChildFrame* pEditor = ActiveEditor();
    if (pEditor == nullptr)
        return nullptr;
    for (CBowrightDoc* pDoc : App()->GetOpenDocuments()) {
        POSITION pos = pDoc->GetFirstViewPosition();
        while (pos != nullptr) {
            auto* pView = dynamic_cast<CBusObjAttrsView*>(pDoc->GetNextView(pos));
            if (pView != nullptr && pView->GetParentFrame() == pEditor)
                return &pView->GetGrid();
        }
    }
    return nullptr;
}

// The verb grid of the active editor, null when none.
CVerbGridCtrl* ActiveVerbGrid()
{
    CChildFrame* pEditor = ActiveEditor();
    if (pEditor == nullptr)
        return nullptr;
    for (CBowrightDoc* pDoc : App()->GetOpenDocuments()) {
        POSITION pos = pDoc->GetFirstViewPosition();
        while (pos != nullptr) {
            auto* pView = dynamic_cast<CBusObjVerbsView*>(pDoc->GetNextView(pos));
            if (pView != nullptr && pView->GetParentFrame() == pEditor)
                return &pView->GetGrid();
        }
    }
    return nullptr;
}

// "edittab <index>" (0 the verbs, 1 the attributes): "edittab\t<rect>" of
// that tab of the active editor on the screen.
void EditTab(std::istream& args)
{
    int nIndex = -1;
    args >> nIndex;
    CChildFrame* pEditor = ActiveEditor();
    appfixture::NoteTabRect("edittab", pEditor != nullptr ? pEditor->GetTabs().GetTabControl() : nullptr, nIndex);
}

// A "verbrow\t<name>\t<information>" line for each row of the active
// editor's verb grid, the new-verb row last.
void VerbRows(std::istream&)
{
    CVerbGridCtrl* pGrid = ActiveVerbGrid();
    if (pGrid == nullptr)
        return;
    for (ROWCOL nRow = 1; nRow <= pGrid->GetRowCount(); ++nRow) {
        // Each value copied: the grid hands them out in one buffer.
        CString strLine = pGrid->GetValueRowCol(nRow, 1);
        strLine += "\t";
        strLine += pGrid->GetValueRowCol(nRow, 2);
        Note("verbrow", strLine);
    }
}

// "verbcell <row> <column>": "verbcell\t<rect>" of that cell of the active
// editor's verb grid on the screen (column 0 the row header).
void VerbCell(std::istream& args)
{
    ROWCOL nRow = 0;
    ROWCOL nCol = 0;
    args >> nRow >> nCol;
    CVerbGridCtrl* pGrid = ActiveVerbGrid();
    if (pGrid == nullptr || nRow < 1 || nRow > pGrid->GetRowCount() || nCol > pGrid->GetColCount())
        return;
    pGrid->ScrollCellInView(nRow, nCol);
    appfixture::NoteGridCell("verbcell", *pGrid, nRow, nCol);
}

// A "menuitem\t<menu>\t<item>" line for each item of each menu of the
// main window's menu bar as it is now, the texts with their "&" (the
// access key is the letter after it), separators left out.
void MenuItems(std::istream&)
{
    CMainFrame* pFrame = App()->GetMainFrame();
    QMainWindow* pWindow = pFrame != nullptr ? pFrame->GetMainWindow() : nullptr;
    if (pWindow == nullptr)
        return;
    for (QAction* pMenuAction : pWindow->menuBar()->actions()) {
        QMenu* pMenu = pMenuAction->menu();
        if (!pMenuAction->isVisible() || pMenu == nullptr)
            continue;
        for (QAction* pAction : pMenu->actions())
            if (!pAction->isSeparator())
                Note("menuitem",
                     CString(pMenuAction->text().toUtf8().constData()) + "\t" + pAction->text().toUtf8().constData());
    }
}

// A "toolbutton\t<command id>\t<picture>" line for each button of the main
// window's toolbars: the picture as its pixels row by row, "." for a
// transparent one, else six hex digits of its colour.
void ToolButtons(std::istream&)
{
    CMainFrame* pFrame = App()->GetMainFrame();
    QMainWindow* pWindow = pFrame != nullptr ? pFrame->GetMainWindow() : nullptr;
    if (pWindow == nullptr)
        return;
    for (QToolBar* pBar : pWindow->findChildren<QToolBar*>())
        for (QAction* pAction : pBar->actions()) {
            if (pAction->isSeparator())
                continue;
            const QSize size = pBar->iconSize();
            const QImage image = pAction->icon().pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
            CString strLine;
            strLine.Format("%u\t", pAction->property("afxCommandId").toUInt());
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QRgb pixel = image.pixel(x, y);
                    CString strPixel;
                    if (qAlpha(pixel) != 0)
                        strPixel.Format("%02x%02x%02x", qRed(pixel), qGreen(pixel), qBlue(pixel));
                    strLine += qAlpha(pixel) == 0 ? CString(".") : strPixel;
                }
            Note("toolbutton", strLine);
        }
}

// An "attrrow\t<row number>\t<name>\t<type>" line for each row of the
// active editor's attribute grid, the placeholder last.
void AttrRows(std::istream&)
{
    CAttrGridCtrl* pGrid = ActiveGrid();
    if (pGrid == nullptr)
        return;
    for (ROWCOL nRow = 1; nRow <= pGrid->GetRowCount(); ++nRow) {
        // Each value copied: the grid hands them out in one buffer.
        CString strLine = pGrid->GetValueRowCol(nRow, static_cast<ROWCOL>(ColumnIndex(kColRowNumber)));
        strLine += "\t";
        strLine += pGrid->GetValueRowCol(nRow, static_cast<ROWCOL>(ColumnIndex(kColName)));
        strLine += "\t";
        strLine += pGrid->GetValueRowCol(nRow, static_cast<ROWCOL>(ColumnIndex(kColType)));
        Note("attrrow", strLine);
    }
}

// "attrcell <row> <column>" (the column as the grid's column table numbers
// it): "attrcell\t<rect>" of that cell on the screen, the row scrolled into view.
void AttrCell(std::istream& args)
{
    ROWCOL nRow = 0;
    int nColumn = 0;
    args >> nRow >> nColumn;
    CAttrGridCtrl* pGrid = ActiveGrid();
    if (pGrid == nullptr || nRow < 1 || nRow > pGrid->GetRowCount())
        return;
    const auto nCol = static_cast<ROWCOL>(ColumnIndex(nColumn));
    pGrid->ScrollCellInView(nRow, nCol);
    appfixture::NoteGridCell("attrcell", *pGrid, nRow, nCol);
}

// "attrvalue <row> <column>" (the column as the grid's column table numbers
// it): "attrvalue\t<text>" of that cell of the active editor's attribute grid.
void AttrValue(std::istream& args)
{
    ROWCOL nRow = 0;
    int nColumn = 0;
    args >> nRow >> nColumn;
    CAttrGridCtrl* pGrid = ActiveGrid();
    if (pGrid == nullptr || nRow < 1 || nRow > pGrid->GetRowCount())
        return;
    Note("attrvalue", pGrid->GetValueRowCol(nRow, static_cast<ROWCOL>(ColumnIndex(nColumn))));
}

// An "editor\t<title>" line for each open editor, in the order they opened.
void Editors(std::istream&)
{
    for (CBowrightDoc* pDoc : App()->GetOpenDocuments())
        Note("editor", pDoc->GetTitle());
}

// The discovery wizard's first page as it opens, before any search: an
// "agent\t<line>" line for each agent it lists, then "agents\t<count>".
// Opens the wizard from the menu command when none is open.
void Agents(std::istream&)
{
    if (OpenDiscoveryWizards().empty()) {
        if (CMainFrame* pFrame = App()->GetMainFrame())
            pFrame->SendMessage(WM_COMMAND, kDiscoveryWizardCommand);
    }
    const std::vector<CGenerateWizard*> wizards = OpenDiscoveryWizards();
    auto* pPage = wizards.empty() ? nullptr : dynamic_cast<CDlgStep1*>(wizards.front()->GetPage(0));
    const int nCount = pPage != nullptr && pPage->GetSafeHwnd() != nullptr ? pPage->GetAgentList().GetCount() : 0;
    for (int i = 0; i < nCount; ++i) {
        CString strLine;
        pPage->GetAgentList().GetText(i, strLine);
        Note("agent", strLine);
    }
    CString strCount;
    strCount.Format("%d", nCount);
    Note("agents", strCount);
}

// "popup\t<class>\t<title>" of the menu (or other popup) open on the
// screen, "popup\tnone" without one.
void Popup(std::istream&)
{
    appfixture::NoteWidget("popup", QApplication::activePopupWidget());
}

// A "popupitem\t<1 enabled|0>\t<text>" line for each item of the menu open
// on the screen (the access key's "&" left out), separators left out.
void PopupItems(std::istream&)
{
    auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (pMenu == nullptr)
        return;
    for (QAction* pAction : pMenu->actions()) {
        if (pAction->isSeparator())
            continue;
        QString text = pAction->text();
        text.remove(QLatin1Char('&'));
        Note("popupitem", CString(pAction->isEnabled() ? "1\t" : "0\t") + text.toUtf8().constData());
    }
}

// The open discovery wizard, null when none.
CGenerateWizard* OpenWizard()
{
    const std::vector<CGenerateWizard*> wizards = OpenDiscoveryWizards();
    return wizards.empty() ? nullptr : wizards.front();
}

// "wizardpage\t<index of the shown page>", -1 when no wizard is open.
void WizardPage(std::istream&)
{
    CGenerateWizard* pWizard = OpenWizard();
    CString strIndex;
    strIndex.Format("%d", pWizard != nullptr && pWizard->GetSafeHwnd() != nullptr ? pWizard->GetActiveIndex() : -1);
    Note("wizardpage", strIndex);
}

// The properties page's grid and the row of the named property on it;
// null (row 0) when the page or the property is not there.
CPropGrid* PropertyRow(const CString& strName, ROWCOL& nFound)
{
    nFound = 0;
    CGenerateWizard* pWizard = OpenWizard();
    auto* pPage = pWizard != nullptr ? dynamic_cast<CDlgStep2*>(pWizard->GetPage(1)) : nullptr;
    if (pPage == nullptr || pPage->GetSafeHwnd() == nullptr)
        return nullptr;
    CPropGrid& grid = pPage->GetGrid();
    for (ROWCOL nRow = 1; nRow <= grid.GetRowCount(); ++nRow) {
        if (grid.GetValueRowCol(nRow, CPropGrid::kNameCol) == strName) {
            nFound = nRow;
            return &grid;
        }
    }
    return nullptr;
}

// "wizardvalue <property>": "wizardvalue\t<rect>" of the property's value
// cell on the properties page, the row scrolled into view.
void WizardValue(std::istream& args)
{
    ROWCOL nRow = 0;
    CPropGrid* pGrid = PropertyRow(appfixture::RestOfLine(args).c_str(), nRow);
    if (pGrid == nullptr)
        return;
    pGrid->ScrollCellInView(nRow, CPropGrid::kValueCol);
    appfixture::NoteGridCell("wizardvalue", *pGrid, nRow, CPropGrid::kValueCol);
}

// "wizardvalues <property>": "wizardvalues\t<value>|<value>..." of the
// property's value list on the properties page, in their order.
void WizardValues(std::istream& args)
{
    ROWCOL nRow = 0;
    CPropGrid* pGrid = PropertyRow(appfixture::RestOfLine(args).c_str(), nRow);
    if (pGrid == nullptr)
        return;
    CStringArray values;
    pGrid->GetCellValues(nRow, values);
    CString strLine;
    for (INT_PTR i = 0; i < values.GetSize(); ++i)
        strLine += (i > 0 ? "|" : "") + values[i];
    Note("wizardvalues", strLine);
}

// "wizarditem <text>": "wizarditem\t<rect>" of the object tree's item with
// that text on the screen.
void WizardItem(std::istream& args)
{
    const CString strText = appfixture::RestOfLine(args).c_str();
    CGenerateWizard* pWizard = OpenWizard();
    auto* pPage = pWizard != nullptr ? dynamic_cast<CDlgStep3*>(pWizard->GetPage(2)) : nullptr;
    if (pPage == nullptr || pPage->GetSafeHwnd() == nullptr)
        return;
    CTreeCtrl& tree = pPage->GetTree();
    HTREEITEM hItem = FindItem(tree, tree.GetRootItem(), strText);
    if (hItem == nullptr)
        return;
    appfixture::NoteTreeItemRect("wizarditem", tree, hItem);
}

// "wizardcontrol <id>": "wizardcontrol\t<rect>" of the shown page's control
// (or the sheet's) on the screen.
void WizardControl(std::istream& args)
{
    int nId = 0;
    args >> nId;
    CGenerateWizard* pWizard = OpenWizard();
    if (pWizard == nullptr || pWizard->GetSafeHwnd() == nullptr)
        return;
    CWnd* pPage = pWizard->GetActivePage();
    CWnd* pControl = pPage != nullptr ? pPage->GetDlgItem(nId) : nullptr;
    if (pControl == nullptr)
        pControl = pWizard->GetDlgItem(nId);
    if (pControl == nullptr || !pControl->IsWindowVisible())
        return;
    CRect rect;
    pControl->GetWindowRect(&rect);
    appfixture::NoteRect("wizardcontrol", rect.left, rect.top, rect.Width(), rect.Height());
}

// "wizardwaitcancel": "wizardwaitcancel\t<rect>" of the Cancel button of the
// shown page's wait window, while that window shows one.
void WizardWaitCancel(std::istream&)
{
    CGenerateWizard* pWizard = OpenWizard();
    auto* pPage = pWizard != nullptr && pWizard->GetSafeHwnd() != nullptr
                      ? dynamic_cast<CWzDialog*>(pWizard->GetActivePage())
                      : nullptr;
    CMessageWnd* pWait = pPage != nullptr ? pPage->GetWaitWnd() : nullptr;
    if (pWait == nullptr || pWait->GetSafeHwnd() == nullptr || !pWait->IsWindowVisible())
        return;
    CWnd* pCancel = pWait->GetDlgItem(IDCANCEL);
    if (pCancel == nullptr || !pCancel->IsWindowVisible())
        return;
    CRect rect;
    pCancel->GetWindowRect(&rect);
    appfixture::NoteRect("wizardwaitcancel", rect.left, rect.top, rect.Width(), rect.Height());
}

const appfixture::Verb kVerbs[] = {
    {"tree", &Tree},
    {"treeitem", &TreeItem},
    {"bars", &Bars},
    {"results", &Results},
    {"status", &Status},
    {"clipboard", &Clipboard},
    {"attrrows", &AttrRows},
    {"attrcell", &AttrCell},
    {"attrvalue", &AttrValue},
    {"edittab", &EditTab},
    {"verbrows", &VerbRows},
    {"verbcell", &VerbCell},
    {"menuitems", &MenuItems},
    {"toolbuttons", &ToolButtons},
    {"editors", &Editors},
    {"agents", &Agents},
    {"wizardpage", &WizardPage},
    {"wizardvalue", &WizardValue},
    {"wizardvalues", &WizardValues},
    {"wizarditem", &WizardItem},
    {"wizardcontrol", &WizardControl},
    {"wizardwaitcancel", &WizardWaitCancel},
    {"popup", &Popup},
    {"popupitems", &PopupItems},
};

} // namespace

const appfixture::ProgramFixture kFixture{"BOWRIGHT", kVerbs, std::size(kVerbs)};

} // namespace bowright::apptest
