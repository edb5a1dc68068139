// The breakpoint list as Edit Breakpoints opens it on the program's main
// frame: what it lists, its find box and arrow buttons, and what its remove
// buttons, OK and a double click do to the map's breakpoints.
#include <mapwrightapp/cdlgbreakpt.h>
#include <mapwrightapp/cmainframe.h>
#include <mapwrightapp/cmapwrightapp.h>

#include "../res/mapwrightres.h"
#include "frametestmain.h"

#include <mapwrightdoc/cmapwrightdoc.h>

#include <utils/operation.h>

#include <afx/clistctrl.h>
#include <afx/cmenu.h>
#include <afx/cmodalscript.h>
#include <afx/commctrl.h>

#include <QAbstractButton>
#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using mapwright::CDlgBreakpt;
using mapwright::CMapwrightApp;
using mapwright::CMapwrightDoc;

// The same id is looked for in the menu and sent to the frame, so the tests run the command the
// menu offers.
constexpr UINT kEditBreakpoints = 32810;

std::vector<std::string> ListTexts(CListCtrl& list)
{
    std::vector<std::string> texts;
    for (int i = 0; i < list.GetItemCount(); ++i)
        texts.emplace_back(list.GetItemText(i, 0).GetString());
    return texts;
}

std::vector<int> Selected(CListCtrl& list)
{
    std::vector<int> items;
    for (int i = 0; i < list.GetItemCount(); ++i)
        if ((list.GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED) != 0)
            items.push_back(i);
    return items;
}

// Each test starts with a new map of five operations, each with a breakpoint, in the application's
// own document, and closes it afterwards.
class BreakpointListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pDoc = CMapwrightDoc::GetDoc();
        ASSERT_NE(m_pDoc, nullptr);
        // The document outlives a single test, so a map still open is closed before the new one is
        // made.
        m_pDoc->CloseMap(false);
        m_pDoc->m_mapDocument.CreateNew("Breaks");
        ASSERT_TRUE(m_pDoc->ReadModel());
        m_pDoc->m_bMapOpen = true;
        // Three names begin with Out.al when case is ignored and two do not, which gives the find
        // test both matches and items to pass over.
        for (const char* pszDest : {"Out.Alpha", "Out.Beta", "Out.alto", "Out.Gamma", "Out.Also"}) {
            auto* pOperation = new COperationCopy;
            m_pDoc->InitNewOperation(pOperation);
            pOperation->m_destination.m_strPath = pszDest;
            pOperation->m_destination.m_strAttrType = "String";
            ASSERT_TRUE(m_pDoc->AddOperation(pOperation));
            ASSERT_TRUE(m_pDoc->SetBreakpoint(pszDest));
        }
        m_pDoc->SetModifiedFlag(FALSE);
    }
    void TearDown() override
    {
        m_pDoc->SetModifiedFlag(FALSE);
        m_pDoc->CloseMap(false);
    }
    // The map's breakpoints, in the order the document lists them.
    std::vector<std::string> Breakpoints()
    {
        // Read from the document on every call, so a call before and one after the dialog show
        // what the dialog changed in the map.
        CStringArray keys;
        m_pDoc->GetBreakpointKeys(keys);
        std::vector<std::string> texts;
        for (INT_PTR i = 0; i < keys.GetSize(); ++i)
            texts.emplace_back(keys[i].GetString());
        return texts;
    }
    // Edit Breakpoints, as the menu sends it to the main frame.
    void EditBreakpoints() { FrameTestApp().GetMainWnd()->SendMessage(WM_COMMAND, kEditBreakpoints, 0); }

    CMapwrightDoc* m_pDoc = nullptr;
};

TEST_F(BreakpointListTest, EditBreakpointsIsInTheMenuAndListsTheMapsBreakpoints)
{
    const std::vector<std::string> all = Breakpoints();
    ASSERT_EQ(all.size(), 5u);
    // A menu of the main frame offers the command.
    CMenu* pMenu = FrameTestApp().GetMainWnd()->GetMenu();
    ASSERT_NE(pMenu, nullptr);
    // GetMenuState gives -1 as an unsigned value when a popup lacks the command, and GetSubMenu
    // gives null for an entry without a popup. One popup with the command is enough.
    bool bInMenu = false;
    for (int nPopup = 0; nPopup < pMenu->GetMenuItemCount(); ++nPopup)
        if (CMenu* pPopup = pMenu->GetSubMenu(nPopup))
            bInMenu = bInMenu || pPopup->GetMenuState(kEditBreakpoints, MF_BYCOMMAND) != static_cast<UINT>(-1);
    EXPECT_TRUE(bInMenu);

    // Filled in while the dialog is open and checked after it has closed, when its controls are
    // gone. nImage starts at -1 so that an unanswered query cannot pass for the expected 7.
    std::vector<std::string> listed;
    std::string strCaption, strHeading;
    int nImage = -1;
    bool bArrows = false;
    // The script has to be set up before the command is sent, because SendMessage returns only
    // after the modal dialog has closed.
    CModalScript script;
    script.NextDialog()
        .Do([&](CWnd& wnd) {
            auto& dialog = dynamic_cast<CDlgBreakpt&>(wnd);
            listed = ListTexts(dialog.m_list);
            CString strText;
            dialog.GetWindowText(strText);
            strCaption = strText.GetString();
            LVCOLUMN column{};
            char szHeading[64] = {};
            column.mask = LVCF_TEXT;
            column.pszText = szHeading;
            column.cchTextMax = sizeof szHeading;
            dialog.m_list.GetColumn(0, &column);
            strHeading = szHeading;
            LVITEM item{};
            item.mask = LVIF_IMAGE;
            item.iItem = 0;
            dialog.m_list.GetItem(&item);
            nImage = item.iImage;
            // qobject_cast gives null for a widget that is not a button, so the null checks come
            // before icon() is called.
            const auto* pUp = qobject_cast<QAbstractButton*>(dialog.m_btnPrevious.GetWidget());
            const auto* pDown = qobject_cast<QAbstractButton*>(dialog.m_btnNext.GetWidget());
            bArrows = pUp != nullptr && pDown != nullptr && !pUp->icon().isNull() && !pDown->icon().isNull();
            wnd.GetWidget()->grab().save(QString::fromStdString(testing::TempDir() + "mapwright-breakpoints.png"));
        })
        .Press(IDCANCEL);
    EditBreakpoints();
    ASSERT_EQ(script.GetDialogs().size(), 1u) << "Edit Breakpoints showed no dialog";
    EXPECT_EQ(script.GetDialogs()[0].templateId, static_cast<UINT>(IDD_BREAKPOINTS));
    EXPECT_EQ(listed, all);
    EXPECT_EQ(strCaption, "Breakpoints");
    EXPECT_EQ(strHeading, "Breakpoint at");
    EXPECT_EQ(nImage, 7);
    EXPECT_TRUE(bArrows);
    EXPECT_EQ(Breakpoints(), all) << "Cancel changes nothing";
}

// The find box and the arrow buttons: each step's selection and the
// current position after it.
TEST_F(BreakpointListTest, TheFindTextSelectsAndTheArrowsGoToTheNeighbouringMatches)
{
    const std::vector<std::string> all = Breakpoints();
    // Not found is -2 because -1 already means that no item is current; a missing text can then
    // never match.
    auto index = [&](const char* pszText) {
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i] == pszText)
                return static_cast<int>(i);
        return -2;
    };
    struct Step {
        const char* pszWhat;
        int nButton;             // 0: type pszText into the find box
        const char* pszText;     // the text typed
        const char* pszSelected; // the one item selected after it, null: as before
        int nCurrent;            // -1, or the index of this text's item
        const char* pszCurrent;
    };
    // "al" matches Out.Alpha, Out.alto and Out.Also in the document's order.
    std::vector<const char*> matches;
    // The matches are collected in the order the document gives, so the test does not rely on how
    // it sorts. The pointers refer to strings in all, which must outlive them unchanged.
    for (const std::string& s : all)
        if (s.rfind("Out.al", 0) == 0 || s.rfind("Out.Al", 0) == 0)
            matches.push_back(s.c_str());
    ASSERT_EQ(matches.size(), 3u);
    // Typing selects the first match but leaves no current item, so the first Next lands on
    // matches[0] and only the second goes on to matches[1]. Previous without a current item and
    // Next at the last match change nothing. Text without a match keeps the selection and sets the
    // current position back to -1.
    const Step steps[] = {
        {"typed", 0, "out.AL", matches[0], -1, nullptr},
        {"previous from -1", IDC_BREAKPOINT_PREVIOUS, nullptr, matches[0], -1, nullptr},
        {"first next", IDC_BREAKPOINT_NEXT, nullptr, matches[0], 0, matches[0]},
        {"second next", IDC_BREAKPOINT_NEXT, nullptr, matches[1], 0, matches[1]},
        {"third next", IDC_BREAKPOINT_NEXT, nullptr, matches[2], 0, matches[2]},
        {"next at the last", IDC_BREAKPOINT_NEXT, nullptr, matches[2], 0, matches[2]},
        {"previous", IDC_BREAKPOINT_PREVIOUS, nullptr, matches[1], 0, matches[1]},
        {"typed nothing found", 0, "Out.Z", matches[1], -1, nullptr},
    };
    CModalScript script;
    CModalScript::Step& dialogSteps = script.NextDialog();
    for (const Step& step : steps) {
        if (step.nButton == 0)
            dialogSteps.SetText(IDC_BREAKPOINT_FIND, step.pszText);
        else
            dialogSteps.Press(step.nButton);
        // step is captured by value because the closure runs only when EditBreakpoints opens the
        // dialog, after this loop has ended.
        dialogSteps.Do([&, step](CWnd& wnd) {
            auto& dialog = dynamic_cast<CDlgBreakpt&>(wnd);
            const std::vector<int> selected = Selected(dialog.m_list);
            ASSERT_EQ(selected.size(), 1u) << step.pszWhat;
            EXPECT_EQ(selected[0], index(step.pszSelected)) << step.pszWhat;
            EXPECT_EQ(dialog.m_nCurrent, step.pszCurrent != nullptr ? index(step.pszCurrent) : -1) << step.pszWhat;
        });
    }
    dialogSteps.Press(IDCANCEL);
    EditBreakpoints();
    // Checks that every scripted step ran, as the expectations inside the closures count only if
    // they are reached.
    EXPECT_EQ(script.GetPendingSteps(), 0);
}

// Remove takes the selected items, Remove All every item; OK hands that to
// the map, a double click on the list is OK too.
TEST_F(BreakpointListTest, RemovedBreakpointsLeaveTheMapOnOk)
{
    const std::vector<std::string> all = Breakpoints();
    std::vector<std::string> left;
    CModalScript script;
    script.NextDialog()
        .Do([&](CWnd& wnd) {
            auto& dialog = dynamic_cast<CDlgBreakpt&>(wnd);
            // Removing 0, 2 and 4 must leave the items at 1 and 3. The gaps matter: deleting
            // upwards without allowing for shifted indexes would take the wrong ones.
            for (int nItem : {0, 2, 4})
                dialog.m_list.SetItemState(nItem, LVIS_SELECTED, LVIS_SELECTED);
        })
        .Press(IDC_BREAKPOINT_REMOVE)
        .Do([&](CWnd& wnd) {
            auto& dialog = dynamic_cast<CDlgBreakpt&>(wnd);
            left = ListTexts(dialog.m_list);
            EXPECT_EQ(dialog.m_removed.GetSize(), 3);
        })
        .Press(IDOK);
    EditBreakpoints();
    EXPECT_EQ(left, (std::vector<std::string>{all[1], all[3]}));
    EXPECT_EQ(Breakpoints(), left);

    // Remove All, then a double click on the (empty) list closes as OK.
    bool bOpenAfterDoubleClick = false;
    script.NextDialog()
        .Press(IDC_BREAKPOINT_REMOVE_ALL)
        .Do([&](CWnd& wnd) {
            auto& dialog = dynamic_cast<CDlgBreakpt&>(wnd);
            // Remove All is carried by a flag, with m_removed left empty, even though the list
            // held two items.
            EXPECT_TRUE(dialog.m_bClearedAll);
            EXPECT_EQ(dialog.m_removed.GetSize(), 0);
            EXPECT_EQ(dialog.m_list.GetItemCount(), 0);
            // The notification is made by hand and sent to the dialog as the list control would
            // send it.
            NMHDR nm{};
            nm.hwndFrom = dialog.m_list.GetSafeHwnd();
            nm.idFrom = IDC_BREAKPOINT_LIST;
            nm.code = NM_DBLCLK;
            dialog.SendMessage(WM_NOTIFY, IDC_BREAKPOINT_LIST, reinterpret_cast<LPARAM>(&nm));
            // Gives queued events a chance to run before ContinueModal tells whether the dialog is
            // still open.
            for (int i = 0; i < 5; ++i)
                QApplication::processEvents();
            bOpenAfterDoubleClick = dialog.ContinueModal() != FALSE;
        })
        .Press(IDCANCEL);
    EditBreakpoints();
    EXPECT_FALSE(bOpenAfterDoubleClick);
    // Had the Cancel step closed the dialog instead, the two breakpoints from the first half would
    // still be in the map.
    EXPECT_TRUE(Breakpoints().empty());
}

} // namespace
