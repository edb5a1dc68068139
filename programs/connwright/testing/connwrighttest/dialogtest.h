// Shared by the tests of Connwright's dialogs and wizard: what a test reads
// of a list or a tree, a control's notice as the control sends it, and the
// picture of a window.
#pragma once

#include <afx/clistctrl.h>
#include <afx/ctreectrl.h>
#include <afx/cwnd.h>
#include <afx/winmsg.h>

#include <QPixmap>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace connwrighttest {

// The list's first column, top to bottom.
inline std::vector<std::string> ListTexts(CListCtrl& list)
{
    std::vector<std::string> texts;
    for (int i = 0; i < list.GetItemCount(); ++i)
        texts.emplace_back(list.GetItemText(i, 0).GetString());
    return texts;
}

// The tree below hParent as "name(child,child)" items.
inline std::string TreeText(CTreeCtrl& tree, HTREEITEM hParent)
{
    std::string text;
    for (HTREEITEM h = tree.GetChildItem(hParent); h != nullptr; h = tree.GetNextSiblingItem(h)) {
        if (!text.empty())
            text += ",";
        text += tree.GetItemText(h).GetString();
        if (tree.GetChildItem(h) != nullptr)
            text += "(" + TreeText(tree, h) + ")";
    }
    return text;
}

// Writes the picture of the window the control is in to the tests'
// temporary folder as <name>.png; true when written.
inline bool SavePicture(CWnd& wnd, const char* pszName)
{
    QWidget* pWidget = wnd.GetWidget();
    if (pWidget == nullptr)
        return false;
    return pWidget->window()->grab().save((QString::fromStdString(testing::TempDir()) + "%1.png").arg(pszName));
}

// A control's notice as the control sends it: with its own handle (a
// command without one is a menu's or an accelerator's).
inline void Notify(CWnd& dialog, int nId, UINT nCode)
{
    CWnd* pControl = dialog.GetDlgItem(nId);
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(nId, nCode),
                       reinterpret_cast<LPARAM>(pControl != nullptr ? pControl->GetSafeHwnd() : nullptr));
}

} // namespace connwrighttest
