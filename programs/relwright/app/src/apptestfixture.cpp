#include "apptestfixture_p.h"

#include <relwrightapp/cmainframe.h>
#include <relwrightapp/crelwrightapp.h>

#include <relwrighttrees/cnodeinfo.h>

#include <qvcommon2/qvsplash.h>

#include <afx/cdragscript.h>
#include <afx/cedit.h>
#include <afx/cstatusbar.h>
#include <afx/ctoolbar.h>
#include <afx/ctreectrl.h>
#include <afx/winmsg.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTreeWidgetItem>

#include <istream>
#include <iterator>
#include <sstream>
#include <string>

namespace relwright::apptest {

namespace {

// The application object while the fixture runs.
CRelwrightApp* App()
{
    return appfixture::StartedApp<CRelwrightApp>();
}

void Tree(std::istream&)
{
    if (CMainFrame* pFrame = App()->GetMainFrame())
        appfixture::NoteTreeItems(pFrame->GetTree());
    Note("tree", "end");
}

void Palette(std::istream&)
{
    if (CMainFrame* pFrame = App()->GetMainFrame())
        appfixture::NoteTreeItems(pFrame->GetPalette().m_wndTree);
    Note("palette", "end");
}

void ShowPalette(std::istream&)
{
    if (CMainFrame* pFrame = App()->GetMainFrame())
        pFrame->ShowBOPalette();
    Note("showpalette", "1");
}

// The item of a path of texts ("a/b/c") below the tree's root items
// (opened on the way; the palette's folder is "Definitions").
HTREEITEM ItemAt(CTreeCtrl& tree, const std::string& path)
{
    HTREEITEM hItem = nullptr;
    std::stringstream parts(path);
    std::string part;
    while (std::getline(parts, part, '/')) {
        if (hItem != nullptr)
            CTreeCtrl::ItemOf(hItem)->setExpanded(true); // as a person opens it
        HTREEITEM h = hItem == nullptr ? tree.GetRootItem() : tree.GetChildItem(hItem);
        while (h != nullptr && tree.GetItemText(h) != part.c_str())
            h = tree.GetNextSiblingItem(h);
        if (h == nullptr)
            return nullptr;
        hItem = h;
    }
    return hItem;
}

// "edit	<open>	<text>	<limit>": the relationship tree's label edit.
// A key pressed and released on the widget, as the keyboard gives it.
void SendKey(QWidget* pWidget, int nKey, QChar ch)
{
    const QString text = ch.isNull() ? QString() : QString(ch);
    const int nCode = nKey != 0 ? nKey : ch.toUpper().unicode();
    QKeyEvent press(QEvent::KeyPress, nCode, Qt::NoModifier, text);
    QApplication::sendEvent(pWidget, &press);
    QKeyEvent release(QEvent::KeyRelease, nCode, Qt::NoModifier, text);
    QApplication::sendEvent(pWidget, &release);
}

void Edit(std::istream&)
{
    CMainFrame* pFrame = App()->GetMainFrame();
    CEdit* pEdit = pFrame != nullptr ? pFrame->GetTree().GetEditControl() : nullptr;
    CString strText;
    if (pEdit != nullptr)
        pEdit->GetWindowText(strText);
    CString strLine;
    strLine.Format("%d\t%s\t%u", pEdit != nullptr ? 1 : 0, strText.GetString(),
                   pEdit != nullptr ? pEdit->GetLimitText() : 0u);
    Note("edit", strLine);
}

// Types the rest of the line into the open label edit, key by key.
void Type(std::istream& args)
{
    const std::string strText = appfixture::RestOfLine(args);
    CMainFrame* pFrame = App()->GetMainFrame();
    CEdit* pEdit = pFrame != nullptr ? pFrame->GetTree().GetEditControl() : nullptr;
    auto* pLine = pEdit != nullptr ? qobject_cast<QLineEdit*>(pEdit->GetWidget()) : nullptr;
    if (pLine != nullptr) {
        pLine->selectAll();
        for (const QChar ch : QString::fromStdString(strText))
            SendKey(pLine, 0, ch);
    }
    Note("type", pLine != nullptr ? pLine->text().toUtf8().constData() : "");
}

// Enter in the open label edit.
void Enter(std::istream&)
{
    CMainFrame* pFrame = App()->GetMainFrame();
    CEdit* pEdit = pFrame != nullptr ? pFrame->GetTree().GetEditControl() : nullptr;
    if (pEdit != nullptr)
        SendKey(pEdit->GetWidget(), Qt::Key_Return, QChar());
    QApplication::processEvents();
    Note("enter", pEdit != nullptr ? "1" : "0");
}

// Selects the tree's item of a path ("Sample : Relationships/Rel").
void Select(std::istream& args)
{
    CMainFrame* pFrame = App()->GetMainFrame();
    const HTREEITEM hItem = pFrame != nullptr ? ItemAt(pFrame->GetTree(), appfixture::RestOfLine(args)) : nullptr;
    if (hItem != nullptr)
        pFrame->GetTree().SelectItem(hItem);
    Note("select", hItem != nullptr ? "1" : "0");
}

// Runs a menu command of the main window by its number.
void Run(std::istream& args)
{
    UINT nId = 0;
    args >> nId;
    if (CMainFrame* pFrame = App()->GetMainFrame())
        pFrame->SendMessage(WM_COMMAND, nId, 0);
    QApplication::processEvents();
    Note("run", std::to_string(nId).c_str());
}

// "drag <palette path>|<tree path>": a drag from the palette dropped on the
// tree's item, as a hand does it; "drag	<effect>".
void Drag(std::istream& args)
{
    const std::string strLine = appfixture::RestOfLine(args);
    const std::size_t bar = strLine.find('|');
    CMainFrame* pFrame = App()->GetMainFrame();
    if (pFrame == nullptr || bar == std::string::npos) {
        Note("drag", "-1");
        return;
    }
    pFrame->ShowBOPalette();
    CBOTree& palette = pFrame->GetPalette().m_wndTree;
    CRelTree& tree = pFrame->GetTree();
    const HTREEITEM hFrom = ItemAt(palette, strLine.substr(0, bar));
    const HTREEITEM hOnto = ItemAt(tree, strLine.substr(bar + 1));
    if (hFrom == nullptr || hOnto == nullptr) {
        Note("drag", "-1");
        return;
    }
    tree.EnsureVisible(hOnto);
    CRect rc;
    tree.GetItemRect(hOnto, &rc, TRUE);
    CDragScript script;
    script.NextDrag().Over(&tree, rc.CenterPoint()).Drop();
    NMTREEVIEW nm{};
    nm.hdr.hwndFrom = palette.GetSafeHwnd();
    nm.hdr.idFrom = static_cast<UINT_PTR>(palette.GetDlgCtrlID());
    nm.hdr.code = TVN_BEGINDRAG;
    nm.itemNew.hItem = hFrom;
    nm.itemNew.lParam = static_cast<LPARAM>(palette.GetItemData(hFrom));
    pFrame->GetPalette().SendMessage(WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
    QApplication::processEvents();
    const DWORD dwEffect = script.GetDrags().size() == 1 ? script.GetDrags().front().result : 0xFFFFFFFFu;
    Note("drag", std::to_string(static_cast<long>(static_cast<int>(dwEffect))).c_str());
}

// "place <tree|palette> <path>": the item's label on the screen,
// "place\t<left> <top> <width> <height>" (nothing when there is none).
void Place(std::istream& args)
{
    std::string strWhich;
    args >> strWhich;
    const std::string strPath = appfixture::RestOfLine(args);
    CMainFrame* pFrame = App()->GetMainFrame();
    if (pFrame == nullptr)
        return;
    CTreeCtrl& tree =
        strWhich == "palette" ? static_cast<CTreeCtrl&>(pFrame->GetPalette().m_wndTree) : pFrame->GetTree();
    const HTREEITEM hItem = tree.GetSafeHwnd() != nullptr ? ItemAt(tree, strPath) : nullptr;
    CRect rc;
    if (hItem == nullptr || !tree.EnsureVisible(hItem) || !tree.GetItemRect(hItem, &rc, TRUE))
        return;
    tree.ClientToScreen(&rc);
    appfixture::NoteRect("place", rc.left, rc.top, rc.Width(), rc.Height());
}

// "status\t<text>": the first pane of the status bar.
void Status(std::istream&)
{
    if (CMainFrame* pFrame = App()->GetMainFrame())
        Note("status", pFrame->GetStatusText());
}

void ExpandAll(std::istream&)
{
    if (CMainFrame* pFrame = App()->GetMainFrame())
        pFrame->GetTree().ExpandAll(pFrame->GetTree().GetRootItem());
    Note("expandall", "1");
}

// "popup\t<class>\t<title>" of the menu open on the screen, "popup\tnone"
// without one.
void Popup(std::istream&)
{
    appfixture::NoteWidget("popup", QApplication::activePopupWidget());
}

// A "popupitem\t<1 enabled|0>\t<1 opens a submenu|0>\t<text>" line for each
// item of the menu open on the screen (its text as written, with the access
// key's "&"), separators left out.
void PopupItems(std::istream&)
{
    if (auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
        for (QAction* pAction : pMenu->actions())
            if (!pAction->isSeparator())
                Note("popupitem", CString(pAction->isEnabled() ? "1\t" : "0\t") +
                                      (pAction->menu() != nullptr ? "1\t" : "0\t") +
                                      pAction->text().toUtf8().constData());
    Note("popupitems", "end");
}

// A "menuitem\t<menu>\t<text>" line for each item of each menu of the menu
// bar, the texts as written (with the access keys' "&").
void Menus(std::istream&)
{
    QMainWindow* pMain = App()->GetMainFrame() != nullptr ? App()->GetMainFrame()->GetMainWindow() : nullptr;
    if (pMain != nullptr)
        for (QAction* pTop : pMain->menuBar()->actions())
            if (pTop->menu() != nullptr)
                for (QAction* pAction : pTop->menu()->actions())
                    if (!pAction->isSeparator())
                        Note("menuitem",
                             CString(pTop->text().toUtf8().constData()) + "\t" + pAction->text().toUtf8().constData());
    Note("menus", "end");
}

// "button\t<command>" for each button of the toolbar (0: a separator), then
// "pane\t<index>\t<id>\t<width>\t<text>" for each pane of the status bar.
void Bars(std::istream&)
{
    if (CMainFrame* pFrame = App()->GetMainFrame()) {
        CToolBar& bar = pFrame->GetToolBar();
        for (int i = 0; bar.GetSafeHwnd() != nullptr && i < bar.GetCount(); ++i)
            Note("button", std::to_string(bar.GetItemID(i)).c_str());
        CStatusBar& status = pFrame->GetStatusBar();
        for (int i = 0; status.GetSafeHwnd() != nullptr && i < status.GetCount(); ++i) {
            UINT nId = 0, nStyle = 0;
            int cxWidth = 0;
            status.GetPaneInfo(i, nId, nStyle, cxWidth);
            CString strLine;
            strLine.Format("%d\t%u\t%d\t", i, nId, cxWidth);
            Note("pane", strLine + status.GetPaneText(i));
        }
    }
    Note("bars", "end");
}

// "about\t<title>\t<texts of its labels, \"|\" between>" of the splash
// window shown, "about\tnone" without one.
void About(std::istream&)
{
    QvSplash* pSplash = QvSplash::c_pSplashWnd;
    QWidget* pWidget = pSplash != nullptr ? pSplash->GetWidget() : nullptr;
    if (pWidget == nullptr) {
        Note("about", "none");
        return;
    }
    CString strTexts;
    for (QLabel* pLabel : pWidget->findChildren<QLabel*>())
        if (pLabel->isVisible())
            strTexts += (strTexts.IsEmpty() ? "" : "|") + CString(pLabel->text().toUtf8().constData());
    Note("about", CString(pWidget->windowTitle().toUtf8().constData()) + "\t" + strTexts);
}

const appfixture::Verb kVerbs[] = {
    {"popup", &Popup},     {"popupitems", &PopupItems},
    {"menus", &Menus},     {"bars", &Bars},
    {"about", &About},     {"expandall", &ExpandAll},
    {"edit", &Edit},       {"type", &Type},
    {"enter", &Enter},     {"select", &Select},
    {"run", &Run},         {"drag", &Drag},
    {"place", &Place},     {"tree", &Tree},
    {"palette", &Palette}, {"showpalette", &ShowPalette},
    {"status", &Status},
};

} // namespace

const appfixture::ProgramFixture kFixture{"RELWRIGHT", kVerbs, std::size(kVerbs)};

} // namespace relwright::apptest
