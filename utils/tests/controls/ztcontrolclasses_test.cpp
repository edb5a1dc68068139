// The Utils controls registered by class name: a dialog template naming
// "ZTGrid" or "ZTTreeCtrl" builds the real control with its own object.
#include "controlstestids.h"

#include <afx/afxwin.h>
#include <afx/wndclass.h>
#include <utils/ztgrid.h>
#include <utils/zttreectrl.h>

#include <QTableView>
#include <QTreeView>

#include <gtest/gtest.h>

// Checks that the window layer knows both class names, then creates a dialog from a template and
// looks at the objects behind its controls. Run-time class checks come before each cast, and a few
// calls on the grid and the tree show that they work as the real classes.
TEST(ZTControlClasses, DialogTemplatesNamingTheUtilsControlsBuildThem)
{
    WNDCLASS info;
    EXPECT_TRUE(GetClassInfo(nullptr, "ZTGrid", &info));
    EXPECT_TRUE(GetClassInfo(nullptr, "ZTTreeCtrl", &info));

    CDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_ZTCONTROLS)) << "both classes are known to the window layer";

    // FromHandlePermanent makes no temporary wrapper, so a non-null result is an object truly
    // attached to the window.
    CWnd* grid = CWnd::FromHandlePermanent(dlg.GetDlgItem(IDC_ZTGRID)->m_hWnd);
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(grid->IsKindOf(RUNTIME_CLASS(ZTGrid)));
    auto* ztGrid = static_cast<ZTGrid*>(grid);
    ASSERT_NE(ztGrid->GetGridWidget(), nullptr) << "the grid built its table";
    EXPECT_EQ(grid->GetWidget()->findChildren<QTableView*>().size(), 1);
    ztGrid->AddActionStyle(ZTGRID_ACTION_SET, ZTGRID_AS_DISPLAYTEXT);
    EXPECT_EQ(ztGrid->GetActionStyle(), static_cast<DWORD>(ZTGRID_AS_DISPLAYTEXT));

    CWnd* tree = CWnd::FromHandlePermanent(dlg.GetDlgItem(IDC_ZTTREE)->m_hWnd);
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(tree->IsKindOf(RUNTIME_CLASS(ZTTreeCtrl)));
    // The tree's widget is itself the QTreeView, while the grid holds its table as a child widget.
    EXPECT_NE(qobject_cast<QTreeView*>(tree->GetWidget()), nullptr);
    auto* ztTree = static_cast<ZTTreeCtrl*>(tree);
    const HTREEITEM root = ztTree->InsertItem("root");
    ztTree->InsertItem("leaf", root);
    ASSERT_TRUE(ztTree->SetItemText(root, 1, "second column"));
    EXPECT_EQ(ztTree->GetItemText(root, 1), CString("second column"));
    EXPECT_TRUE(ztTree->ExpandAll());
    dlg.DestroyWindow();
}
