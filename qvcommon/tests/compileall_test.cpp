// The compile-all dialog on the stand-in console's projects: ticked objects
// come back per project in tree order, the question counts them, nothing
// ticked is refused, and a click on a project sets its objects.
#include "qvcommon2res.h"

#include <testsupport/standinconsole.h>

#include <qvcommon2/dlgcompileall.h>
#include <qvcommon2/qvcommon2.h>

#include <afx/cmodalscript.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

HTREEITEM Child(CTreeCtrl& tree, HTREEITEM parent, const char* text)
{
    for (HTREEITEM item = tree.GetChildItem(parent); item != nullptr; item = tree.GetNextSiblingItem(item))
        if (tree.GetItemText(item) == text)
            return item;
    return nullptr;
}

HTREEITEM Project(CTreeCtrl& tree, const char* name)
{
    return Child(tree, tree.GetRootItem(), name);
}

void Tick(CTreeCtrl& tree, const char* project, const char* object)
{
    tree.SetCheck(Child(tree, Project(tree, project), object), TRUE);
}

std::vector<std::string> Entries(const CDlgCompileAll& dlg)
{
    std::vector<std::string> out;
    for (INT_PTR i = 0; i < dlg.m_aCompile.GetSize(); ++i) {
        const auto* entry = static_cast<const CCompileArray*>(dlg.m_aCompile[i]);
        std::string line = std::string(entry->m_strProject) + ":";
        for (INT_PTR n = 0; n < entry->m_aNames.GetSize(); ++n)
            line += " " + std::string(entry->m_aNames[n]);
        out.push_back(line);
    }
    return out;
}

CString Question(UINT id, int count)
{
    CString text;
    text.Format(QvLoadString(id), count);
    return text;
}

class CompileAllTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(testsupport::ConsoleEnvironment::IsRunning()); }
};

TEST_F(CompileAllTest, TickedObjectsComeBackPerProjectAfterTheQuestion)
{
    CModalScript script;
    std::vector<std::string> projects;
    script.NextDialog()
        .Press(IDOK) // nothing ticked
        .Do([&](CWnd& wnd) {
            CTreeCtrl& tree = static_cast<CDlgCompileAll&>(wnd).m_tree;
            EXPECT_EQ(std::string(tree.GetItemText(tree.GetRootItem())),
                      std::string(QvLoadString(IDS_QV_COMPILE_ROOT)));
            for (HTREEITEM p = tree.GetChildItem(tree.GetRootItem()); p != nullptr; p = tree.GetNextSiblingItem(p))
                projects.emplace_back(tree.GetItemText(p));
            Tick(tree, "Orders", "Refund");
            Tick(tree, "Orders", "audit");
            Tick(tree, "Archive", "Old");
        })
        .Press(IDOK)  // answered No
        .Press(IDOK); // answered Yes
    script.Answer(IDOK);
    script.Answer(IDNO);
    script.Answer(IDYES);
    CDlgCompileAll dlg(QVOBJ_MAP);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(projects, (std::vector<std::string>{"Archive", "billing", "Orders"}));
    EXPECT_EQ(Entries(dlg), (std::vector<std::string>{"Archive: Old", "Orders: audit Refund"}));
    const auto boxes = script.GetBoxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].text, QvLoadString(IDS_QV_COMPILE_NONE));
    EXPECT_EQ(boxes[1].text, Question(IDS_QV_COMPILE_MANY, 3));
    EXPECT_EQ(boxes[2].text, Question(IDS_QV_COMPILE_MANY, 3));
}

TEST_F(CompileAllTest, OneTickedObjectAsksInTheSingularAndProjectsWithoutObjectsGiveNoEntry)
{
    CModalScript script;
    int childless = 0;
    script.NextDialog()
        .Do([&](CWnd& wnd) {
            CTreeCtrl& tree = static_cast<CDlgCompileAll&>(wnd).m_tree;
            for (HTREEITEM p = tree.GetChildItem(tree.GetRootItem()); p != nullptr; p = tree.GetNextSiblingItem(p)) {
                if (!tree.ItemHasChildren(p)) {
                    ++childless;
                    tree.SetCheck(p, TRUE); // a ticked project alone is nothing to compile
                }
            }
            Tick(tree, "Orders", "Fulfil");
        })
        .Press(IDOK);
    script.Answer(IDYES);
    CDlgCompileAll dlg(QVOBJ_COLLAB_TEMPLATE);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(childless, 2);
    EXPECT_EQ(Entries(dlg), (std::vector<std::string>{"Orders: Fulfil"}));
    ASSERT_EQ(script.GetBoxes().size(), 1u);
    EXPECT_EQ(script.GetBoxes()[0].text, Question(IDS_QV_COMPILE_ONE, 1));
}

TEST_F(CompileAllTest, ClickOnATickedProjectsLabelClearsItsObjectsAndKeepsItsOwnBox)
{
    CModalScript script;
    std::vector<BOOL> objects;
    BOOL projectTicked = FALSE;
    script.NextDialog()
        .Do([&](CWnd& wnd) {
            CTreeCtrl& tree = static_cast<CDlgCompileAll&>(wnd).m_tree;
            const HTREEITEM orders = Project(tree, "Orders");
            tree.SetCheck(orders, TRUE);
            Tick(tree, "Orders", "Refund");
            tree.EnsureVisible(orders);
            CRect label;
            ASSERT_TRUE(tree.GetItemRect(orders, &label, TRUE));
            tree.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(label.CenterPoint().x, label.CenterPoint().y));
            for (HTREEITEM o = tree.GetChildItem(orders); o != nullptr; o = tree.GetNextSiblingItem(o))
                objects.push_back(tree.GetCheck(o));
            projectTicked = tree.GetCheck(orders);
        })
        .Press(IDCANCEL);
    CDlgCompileAll dlg(QVOBJ_MAP);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(objects, std::vector<BOOL>(6, FALSE));
    EXPECT_TRUE(projectTicked);
}

} // namespace
