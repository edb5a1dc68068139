// The open and save-as object dialogs against the stand-in console (a java
// process serving the console over RMI on 127.0.0.1 with the projects of
// fixtures/sysdesk): sorted projects and objects, the default project, find
// up and down, the order of a multiple selection, and the question before an
// existing object is replaced.
#include "qvcommon2res.h"
#include "unreachableconsole.h"

#include <testsupport/standinconsole.h>

#include <qvcommon2/cprojdlgutils.h>
#include <qvcommon2/dlgopenobj.h>
#include <qvcommon2/qvcommon2.h>

#include <afx/cmodalscript.h>
#include <srvlink2/cdatamanager.h>
#include <srvlink2/consolelink.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QWidget>

#include <string>
#include <vector>

namespace {

// Returns the entries in the box's own order, so the result also shows whether the box is sorted.
std::vector<std::string> ComboTexts(CComboBox& combo)
{
    std::vector<std::string> out;
    for (int i = 0; i < combo.GetCount(); ++i) {
        CString text;
        combo.GetLBText(i, text);
        out.emplace_back(text.GetString());
    }
    return out;
}

// Reads column 0, the object's name, from the top row down; an empty list gives an empty vector.
std::vector<std::string> ListTexts(CListCtrl& list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list.GetItemCount(); ++i)
        out.emplace_back(list.GetItemText(i, 0).GetString());
    return out;
}

std::vector<std::string> Strings(const CStringArray& array)
{
    std::vector<std::string> out;
    for (INT_PTR i = 0; i < array.GetSize(); ++i)
        out.emplace_back(array[i].GetString());
    return out;
}

// The search starts after row -1, that is at row 0, so with several rows selected this is the
// topmost one. Returns -1 when none is selected.
int Selected(CListCtrl& list)
{
    return list.GetNextItem(-1, LVNI_SELECTED);
}

// The maps of project "Orders" in the order the dialogs list them. Tests below use the row
// numbers: 0 is "audit", 2 "billingRun", 3 "OrderToInvoice", 4 "Refund". Comparing bytes would put
// "AuditTrail" first, as capitals sort before small letters.
const std::vector<std::string> kOrdersMaps = {"audit",          "AuditTrail", "billingRun",
                                              "OrderToInvoice", "Refund",     "refundLate"};

class ObjectDialogTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(testsupport::ConsoleEnvironment::IsRunning()); }
};

TEST_F(ObjectDialogTest, NameListsAreSortedWithoutRegardToCase)
{
    CStringArray projects;
    ASSERT_TRUE(CProjDlgUtils::GetSysdeskProjects(projects));
    // "billing" stands between the two capitalised names; a comparison by bytes would put it last.
    EXPECT_EQ(Strings(projects), (std::vector<std::string>{"Archive", "billing", "Orders"}));

    CStringArray names;
    ASSERT_TRUE(CProjDlgUtils::GetObjNames(names, "Orders", QVOBJ_MAP));
    EXPECT_EQ(Strings(names), kOrdersMaps);

    // Types without a list leave the array as it was.
    for (_E_QvObjType type : {QVOBJ_COLLABORATION, QVOBJ_PROJECT}) {
        // The array still holds the six maps fetched above, so a size of 6 after the failed call
        // shows it was not touched. This differs from a call that fails for want of a console,
        // which empties the array, as the last test checks.
        EXPECT_FALSE(CProjDlgUtils::GetObjNames(names, "Orders", type));
        EXPECT_EQ(names.GetSize(), 6);
        EXPECT_EQ(CProjDlgUtils::GetObjTypeName(type), QvLoadString(IDS_QV_TYPE_OTHER));
        EXPECT_EQ(CProjDlgUtils::GetObjImageIndex(type), 0);
    }
    EXPECT_EQ(CProjDlgUtils::GetObjTypeName(QVOBJ_MAP), QvLoadString(IDS_QV_TYPE_MAP));
    EXPECT_EQ(CProjDlgUtils::GetObjImageIndex(QVOBJ_MAP), 4);
}

TEST_F(ObjectDialogTest, OpenListsTheDefaultProjectsObjectsSortedAndReturnsTheChoice)
{
    CModalScript script;
    std::vector<std::string> projects;
    std::vector<std::string> objects;
    std::string column;
    script.NextDialog()
        .Do([&](CWnd& wnd) {
            // The cast holds because the next dialog to open is the CDlgOpenObj created below.
            auto& dlg = static_cast<CDlgOpenObj&>(wnd);
            projects = ComboTexts(dlg.m_comboProjects);
            objects = ListTexts(dlg.m_listObjects);
            LVCOLUMN col{};
            char title[64] = {};
            // The caller provides the buffer: GetColumn fills in the title only when the mask asks
            // for text and pszText and cchTextMax describe the space for it. The title is then
            // copied, as the buffer ends with this step.
            col.mask = LVCF_TEXT;
            col.pszText = title;
            col.cchTextMax = sizeof(title);
            dlg.m_listObjects.GetColumn(0, &col);
            column = title;
        })
        .Press(IDOK);
    CDlgOpenObj dlg(QVOBJ_MAP);
    dlg.m_pszDefaultProject = "Orders";
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(projects, (std::vector<std::string>{"Archive", "billing", "Orders"}));
    EXPECT_EQ(objects, kOrdersMaps);
    EXPECT_EQ(column, "Map");
    EXPECT_EQ(std::string(dlg.m_strProject), "Orders");
    // The script selects nothing before OK, so the dialog itself must have selected the first row.
    EXPECT_EQ(Strings(dlg.m_aSelected), (std::vector<std::string>{"audit"}));
    EXPECT_TRUE(script.GetBoxes().empty());

    // A default project that differs in case is not taken: the first is.
    CModalScript again;
    again.NextDialog().Press(IDOK);
    CDlgOpenObj other(QVOBJ_MAP);
    other.m_pszDefaultProject = "orders";
    ASSERT_EQ(other.DoModal(), IDOK);
    // "orders" does not match "Orders", so the first project in sorted order is used, and its
    // first map, "Old", is returned.
    EXPECT_EQ(std::string(other.m_strProject), "Archive");
    EXPECT_EQ(Strings(other.m_aSelected), (std::vector<std::string>{"Old"}));
}

// No default project is set, so the dialog opens on "Archive". Selecting "billing" has to refill
// the list and also select its first row, since OK returns "Keep" without a click.
TEST_F(ObjectDialogTest, ChangingTheProjectListsItsObjects)
{
    CModalScript script;
    std::vector<std::string> objects;
    script.NextDialog()
        .SelectString(IDC_QV_PROJECTS, "billing")
        .Do([&](CWnd& wnd) { objects = ListTexts(static_cast<CDlgOpenObj&>(wnd).m_listObjects); })
        .Press(IDOK);
    CDlgOpenObj dlg(QVOBJ_MAP);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(objects, (std::vector<std::string>{"Keep"}));
    EXPECT_EQ(std::string(dlg.m_strProject), "billing");
    EXPECT_EQ(Strings(dlg.m_aSelected), (std::vector<std::string>{"Keep"}));
}

TEST_F(ObjectDialogTest, FindWalksDownAndUpThroughTheMatches)
{
    CModalScript script;
    // (selected row, remembered row) after each action.
    std::vector<std::pair<int, int>> seen;
    // Records both numbers because they can differ: typing moves the selection but leaves
    // m_nLastFound at -1, and the next press of a find button continues from m_nLastFound, not
    // from the selected row.
    auto note = [&](CWnd& wnd) {
        auto& dlg = static_cast<CDlgOpenObj&>(wnd);
        seen.emplace_back(Selected(dlg.m_listObjects), dlg.m_nLastFound);
    };
    script.NextDialog()
        .SetText(IDC_QV_OBJ_FIND, "re")
        .Do(note) // typing selects the first match and remembers nothing
        .SetText(IDC_QV_OBJ_FIND, "AU")
        .Do(note)
        .Press(IDC_QV_OBJ_UP)
        .Do(note) // nothing above: nothing remembered
        .Press(IDC_QV_OBJ_DOWN)
        .Do(note) // the first press finds the first match again
        .Press(IDC_QV_OBJ_DOWN)
        .Do(note)
        .Press(IDC_QV_OBJ_DOWN)
        .Do(note) // no further match: the last stays
        .Press(IDC_QV_OBJ_UP)
        .Do(note)
        .Press(IDOK);
    CDlgOpenObj dlg(QVOBJ_MAP);
    dlg.m_pszDefaultProject = "Orders";
    ASSERT_EQ(dlg.DoModal(), IDOK);
    // In order: "re" selects row 4, "Refund"; "AU" selects row 0; up finds nothing; down finds row
    // 0 and remembers it; down moves to row 1, "AuditTrail"; down again stays there; up returns to
    // row 0. Both texts match without regard to case.
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{4, -1}, {0, -1}, {0, -1}, {0, 0}, {1, 1}, {1, 1}, {0, 0}}));
    EXPECT_EQ(Strings(dlg.m_aSelected), (std::vector<std::string>{"audit"}));
}

TEST_F(ObjectDialogTest, SeveralSelectedObjectsComeBackInListOrder)
{
    CModalScript script;
    script.NextDialog()
        .Do([](CWnd& wnd) {
            CListCtrl& list = static_cast<CDlgOpenObj&>(wnd).m_listObjects;
            // Row -1 addresses every row, so this drops the selection the dialog made on opening
            // and leaves just the three rows set next.
            list.SetItemState(-1, 0, LVIS_SELECTED);
            for (int row : {4, 0, 2})
                list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
        })
        .Press(IDOK);
    CDlgOpenObj dlg(QVOBJ_MAP);
    dlg.m_pszDefaultProject = "Orders";
    // Has to be set before DoModal. The rows are selected as 4, 0, 2 but come back as 0, 2, 4:
    // "audit", "billingRun", "Refund".
    dlg.m_bSingleSelect = false;
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(Strings(dlg.m_aSelected), (std::vector<std::string>{"audit", "billingRun", "Refund"}));
}

// Runs through a new name, a No, a No followed by a Yes, and a Yes at once. "REFUND" must raise
// the question although the project's map is called "Refund".
TEST_F(ObjectDialogTest, SaveAsAsksBeforeReplacingAnObjectOfTheNameInAnyCase)
{
    // The number of presses is kept apart from the answers because a new name is accepted without
    // a question: "NewMap" takes one press and no answer.
    struct Case {
        const char* name;
        std::vector<int> answers; // to the replace question, one per OK
        int presses;
        INT_PTR result;
        size_t questions;
    };
    // A No leaves the dialog open rather than accepting the name: in the third case the second OK
    // asks again and the Yes then ends with IDOK. In the second case no OK is ever accepted, so
    // the result is IDCANCEL.
    const Case cases[] = {
        {"NewMap", {}, 1, IDOK, 0},
        {"REFUND", {IDNO}, 1, IDCANCEL, 1},
        {"REFUND", {IDNO, IDYES}, 2, IDOK, 2},
        {"Refund", {IDYES}, 1, IDOK, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CModalScript script;
        bool okAtStart = true;
        // Keeps a reference to the dialog's script so that the loop below can add as many OK
        // presses as the case needs.
        auto& step =
            script.NextDialog().Do([&](CWnd& wnd) { okAtStart = wnd.GetDlgItem(IDOK)->IsWindowEnabled() != FALSE; });
        step.SetText(IDC_QV_SAVEAS_NAME, c.name);
        for (int i = 0; i < c.presses; ++i)
            step.Press(IDOK);
        for (int answer : c.answers)
            script.Answer(answer);
        CDlgSaveAsObj dlg(QVOBJ_MAP);
        dlg.m_pszDefaultProject = "Orders";
        EXPECT_EQ(dlg.DoModal(), c.result);
        EXPECT_FALSE(okAtStart); // no name yet
        const auto boxes = script.GetBoxes();
        ASSERT_EQ(boxes.size(), c.questions);
        CString expected;
        // The question carries the name as typed, "REFUND", not the spelling of the existing
        // object.
        expected.Format(QvLoadString(IDS_QV_REPLACE_OBJECT), "Map", c.name, "Map");
        for (const auto& box : boxes) {
            EXPECT_EQ(std::string(box.text), std::string(expected));
            // The type also carries icon and default button bits; the mask leaves only the choice
            // of buttons.
            EXPECT_EQ(box.type & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
        }
        if (c.result == IDOK) {
            // The name is returned as typed too, so accepting "REFUND" does not turn it into
            // "Refund".
            EXPECT_EQ(std::string(dlg.m_strName), c.name);
            EXPECT_EQ(std::string(dlg.m_strProject), "Orders");
        }
    }
}

TEST_F(ObjectDialogTest, SaveAsKeepsOkDisabledForAnEmptyNameAndFillsTheNameFromTheList)
{
    CModalScript script;
    // Starts as true, so the check below passes only if the step ran and found OK disabled. Typing
    // "x" first makes the empty text a real change.
    bool okAfterClearing = true;
    CString filled;
    script.NextDialog()
        .SetText(IDC_QV_SAVEAS_NAME, "x")
        .SetText(IDC_QV_SAVEAS_NAME, "")
        .Do([&](CWnd& wnd) { okAfterClearing = wnd.GetDlgItem(IDOK)->IsWindowEnabled() != FALSE; })
        .Do([&](CWnd& wnd) {
            auto& dlg = static_cast<CDlgSaveAsObj&>(wnd);
            // A click on an item focuses it, which fills the name.
            NMLISTVIEW nm{};
            // The dialog's handler is driven by a notification built by hand: the header names the
            // list as the sender, and the item and new state say that row 2 gained the focus. The
            // row is given that state first, so list and message agree.
            nm.hdr.hwndFrom = dlg.m_listObjects.GetSafeHwnd();
            nm.hdr.idFrom = IDC_QV_OBJ_LIST;
            nm.hdr.code = LVN_ITEMCHANGED;
            nm.iItem = 2;
            nm.uNewState = LVIS_SELECTED | LVIS_FOCUSED;
            dlg.m_listObjects.SetItemState(2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            dlg.SendMessage(WM_NOTIFY, IDC_QV_OBJ_LIST, reinterpret_cast<LPARAM>(&nm));
            // Read within the step, since the field is gone once Cancel has closed the dialog.
            dlg.GetDlgItemText(IDC_QV_SAVEAS_NAME, filled);
        })
        .Press(IDCANCEL);
    CDlgSaveAsObj dlg(QVOBJ_MAP);
    dlg.m_pszDefaultProject = "Orders";
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_FALSE(okAfterClearing);
    EXPECT_EQ(std::string(filled), "billingRun");
}

TEST_F(ObjectDialogTest, SaveAsListGainingTheFocusWithoutASelectionSelectsTheFirstObject)
{
    CModalScript script;
    std::vector<int> selected;
    script.NextDialog()
        .Do([&](CWnd& wnd) {
            CListCtrl& list = static_cast<CDlgSaveAsObj&>(wnd).m_listObjects;
            selected.push_back(list.GetNextItem(-1, LVNI_SELECTED));
            QFocusEvent focus(QEvent::FocusIn);
            // sendEvent delivers the event before it returns, so the next line already sees what
            // the list did with it.
            QApplication::sendEvent(list.GetWidget(), &focus);
            selected.push_back(list.GetNextItem(-1, LVNI_SELECTED));
            // Row 0 was selected by the first focus event. Without clearing it, GetNextItem would
            // report 0 again and hide what happened to row 3.
            list.SetItemState(-1, 0, LVIS_SELECTED);
            list.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
            QApplication::sendEvent(list.GetWidget(), &focus); // a selection stays as it is
            selected.push_back(list.GetNextItem(-1, LVNI_SELECTED));
        })
        .Press(IDCANCEL);
    CDlgSaveAsObj dlg(QVOBJ_MAP);
    dlg.m_pszDefaultProject = "Orders";
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(selected, (std::vector<int>{-1, 0, 3}));
}

// The box matches its default more loosely than the open dialog does: "ORD" selects "Orders", and
// "b" selects "billing", by beginning and in any case.
TEST_F(ObjectDialogTest, ProjectBoxSelectsTheFirstProjectBeginningWithTheDefault)
{
    // A default project normally locks the box, so "ORD" leaves it disabled; enableWithDefault
    // keeps it usable, as with "b". Without a default it is enabled either way.
    struct Case {
        const char* defaultProject; // nullptr: none
        bool enableWithDefault;
        const char* selected;
        BOOL enabled;
    };
    const Case cases[] = {
        {nullptr, false, "Archive", TRUE},
        {"ORD", false, "Orders", FALSE},
        {"b", true, "billing", TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.defaultProject ? c.defaultProject : "none");
        CModalScript script;
        std::vector<std::string> listed;
        CString selected;
        BOOL enabled = FALSE;
        script.NextDialog()
            .Do([&](CWnd& wnd) {
                // The open dialog serves only as the parent window. The box gets its settings
                // first, then its window, and then the projects, which are entries of that
                // window's list.
                CProjectBox box;
                box.m_bEnableWithDefault = c.enableWithDefault;
                box.SetDefaultProject(c.defaultProject);
                // A failed ASSERT leaves only this step, not the test; the comparisons after
                // DoModal then fail on the values that were not filled in.
                ASSERT_TRUE(box.Create(CBS_DROPDOWNLIST | WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 80), &wnd, 4000));
                box.LoadProjects();
                listed = ComboTexts(box);
                selected = box.GetSelectedValue();
                enabled = box.IsWindowEnabled();
                // The box is a local object, so its window is destroyed here, before the object
                // ends and while the parent still exists.
                box.DestroyWindow();
            })
            .Press(IDCANCEL);
        CDlgOpenObj dlg(QVOBJ_MAP);
        dlg.DoModal();
        EXPECT_EQ(listed, (std::vector<std::string>{"Archive", "Orders", "billing"})); // the console's order
        EXPECT_EQ(std::string(selected), c.selected);
        EXPECT_EQ(enabled, c.enabled);
    }
}

TEST_F(ObjectDialogTest, WithoutTheConsoleTheOpenDialogSaysSoAndCloses)
{
    qvtest::UnreachableConsole unreachable;
    // The link is shared by the whole program, and the replacement is a local object. The previous
    // link is put back before the first check, so that a failing ASSERT cannot leave later tests
    // with a link to an object that is gone.
    srvlink2::ConsoleLink* previous = srvlink2::SetConsole(&unreachable);
    CModalScript script;
    script.NextDialog().Press(IDOK);
    CDlgOpenObj dlg(QVOBJ_MAP);
    const INT_PTR result = dlg.DoModal();
    CStringArray names;
    // An entry to be lost: with the console unreachable GetObjNames returns false and leaves the
    // array empty.
    names.Add("kept");
    const bool listed = CProjDlgUtils::GetObjNames(names, "Orders", QVOBJ_MAP);
    srvlink2::SetConsole(previous);

    // The script offers an OK, yet the result is IDCANCEL: the dialog gives up by itself, with
    // neither a project nor a selection set.
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(dlg.m_aSelected.IsEmpty());
    EXPECT_TRUE(dlg.m_strProject.IsEmpty());
    EXPECT_FALSE(listed);
    EXPECT_EQ(names.GetSize(), 0);
    // The opening and the project list each tried once; so did the object list.
    const auto boxes = script.GetBoxes();
    ASSERT_EQ(boxes.size(), 3u);
    for (const auto& box : boxes) {
        EXPECT_EQ(box.text, QvLoadString(IDS_QV_NO_CONSOLE));
        EXPECT_EQ(box.type & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));
    }
}

} // namespace
