// The map list (the project's maps, the prefix search, OK without a
// choice), the variable deletion dialog (marks and its question) and the
// find and replace dialog (its buttons, the order of the table and code
// searches, replace all, and the table view's share through its search
// interface).
#include "dialogstest_p.h"

#include <mapwrightdialogs/cmapdialogs.h>

#include "../res/mapwrightdialogsres.h"

#include <mapwrightdoc/cmaptablesearch.h>
#include <mapwrightdoc/czthbxserver.h>
#include <mapwrightdoc/cztmapdocument.h>

#include <afx/commctrl.h>
#include <afx/cview.h>
#include <afx/msgbox.h>

#include <deque>
#include <string>
#include <vector>

namespace {

using namespace mapwrighttest;
using mapwright::CDlgDelBo;
using mapwright::CDlgReplace;
using mapwright::CDlgServerMaps;

// Runs the map list, the deletion dialog and the replace dialog under the modal script, and checks
// what they return, ask and log. The map list reads the project on the shared server, so its tests
// first save maps there and the teardown puts the project back. The deletion dialog works on the
// fixture's document. The replace dialog is tested twice over: with its searches overridden, to
// see their order, and with a small table view attached to the document, to see text really
// replaced.
class MapDialogsTest : public DialogsTest {
protected:
    // Saves empty maps of those names into the project "Shop".
    void SaveMaps(std::initializer_list<const char*> names)
    {
        for (const char* pszName : names) {
            // A map document alone: the fixture's map document stays the one dialogs find.
            mapwright::CZTMapDocument mapDocument;
            mapDocument.CreateNew(pszName);
            // A failed ASSERT returns from this helper only; the test that called it goes on.
            ASSERT_TRUE(s_host->m_server.SaveMapToProject(&mapDocument, pszName));
        }
    }
    void TearDown() override
    {
        // The saved maps live in the host's project and not in the test's document, so without
        // this they would show up in the lists of later tests.
        RestoreProject("Shop");
        DialogsTest::TearDown();
    }
};

int SelectedItem(CListCtrl& list)
{
    return list.GetSelectedCount() == 1 ? list.GetNextItem(-1, LVNI_SELECTED) : -1;
}

TEST_F(MapDialogsTest, TheMapListFindsByPrefixAndOkWithoutAChoiceReturnsNothing)
{
    // Saved out of order on purpose: the list must sort them to Alpha 0, Beta 1, Bravo 2, and the
    // row numbers below count on it.
    SaveMaps({"Bravo", "Alpha", "Beta"});
    std::vector<std::string> items;
    std::vector<int> seen;
    m_script.NextDialog()
        .Do([&](CWnd& wnd) {
            auto& dlg = static_cast<CDlgServerMaps&>(wnd);
            for (int i = 0; i < dlg.m_list.GetItemCount(); ++i)
                items.emplace_back(dlg.m_list.GetItemText(i, 0).GetString());
            const auto press = [&](int nId) { dlg.SendMessage(WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED), 0); };
            press(IDC_FIND_NEXT); // no text: nothing
            // Unlike the sheet for adding business objects, this list opens with no row selected,
            // so the first entry is -1.
            seen.push_back(SelectedItem(dlg.m_list));
            dlg.SetDlgItemText(IDC_FIND_TEXT, "b");
            dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FIND_TEXT, EN_CHANGE), 0);
            seen.push_back(SelectedItem(dlg.m_list)); // Beta
            // Typing selects Beta but leaves the search position at -1, so the next Find Next
            // starts from the top and hits Beta once more instead of skipping to Bravo.
            seen.push_back(dlg.m_nCurrent);           // typing starts over
            press(IDC_FIND_NEXT);
            seen.push_back(dlg.m_nCurrent); // Beta
            press(IDC_FIND_NEXT);
            seen.push_back(dlg.m_nCurrent); // Bravo
            press(IDC_FIND_NEXT);
            // Below Bravo there is no further "b": the position stays 2, and the search upwards
            // then starts from there.
            seen.push_back(dlg.m_nCurrent); // nothing further: kept
            press(IDC_FIND_PREVIOUS);
            seen.push_back(dlg.m_nCurrent); // Beta
            press(IDC_FIND_PREVIOUS);
            // Above Beta there is only Alpha, so the search misses and the position becomes -1.
            seen.push_back(dlg.m_nCurrent); // a miss upwards is taken
            SavePicture(wnd, "mapdialogs_servermaps");
            // Takes the choice away just before OK is pressed.
            dlg.m_list.SetItemState(-1, 0, LVIS_SELECTED);
        })
        .Press(IDOK);
    CDlgServerMaps dlg;
    // OK without a choice still closes with IDOK, so a caller has to look at whether the result is
    // empty.
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(items, (std::vector<std::string>{"Alpha", "Beta", "Bravo"}));
    EXPECT_EQ(seen, (std::vector<int>{-1, 1, -1, 1, 2, 2, 1, -1}));
    EXPECT_EQ(dlg.m_result.GetSize(), 0);
}

TEST_F(MapDialogsTest, TheMapListReturnsThePickedMap)
{
    SaveMaps({"Alpha", "Beta"});
    // Row 1 is Beta in the sorted list.
    m_script.NextDialog()
        .Do([&](CWnd& wnd) { static_cast<CDlgServerMaps&>(wnd).m_list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED); })
        .Press(IDOK);
    CDlgServerMaps dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    ASSERT_EQ(dlg.m_result.GetSize(), 1);
    EXPECT_EQ(dlg.m_result[0], "Beta");
}

TEST_F(MapDialogsTest, TheDeletionDialogReturnsTheMarkedVariablesAfterItsQuestion)
{
    struct Case {
        std::vector<int> clicks; // rows clicked, in order
        int nAnswer;             // to the question; 0: none expected
        int nResult;
        std::vector<std::string> names;
        const char* pszQuestionPart;
    };
    // Rows follow the order in which the variables were added: Order, Invoice, Tmp. Clicking 2 and
    // then 0 still returns Order before Tmp, so the result has the order of the rows, not of the
    // clicks. Clicking row 1 twice marks and unmarks it, which leaves nothing to ask about, and OK
    // then ends like Cancel.
    const Case cases[] = {
        {{0}, IDNO, IDCANCEL, {"Order"}, "variable Order"},
        {{2, 0}, IDYES, IDOK, {"Order", "Tmp"}, "marked variables"},
        {{1, 1}, 0, IDCANCEL, {}, nullptr},
        {{}, 0, IDCANCEL, {}, nullptr},
    };
    MapWithVariables();
    bool bPictured = false;
    for (const Case& c : cases) {
        // The script's boxes add up over the cases, so each case counts from here.
        const std::size_t nBoxes = m_script.GetBoxes().size();
        m_script.NextDialog()
            .Do([&](CWnd& wnd) {
                auto& dlg = static_cast<CDlgDelBo&>(wnd);
                for (int nRow : c.clicks)
                    dlg.ToggleMark(nRow);
                if (c.nAnswer != 0)
                    m_script.Answer(c.nAnswer);
                // Two clicks first occur in the second case; the flag keeps the third from
                // overwriting its picture with one that has no marks.
                if (c.clicks.size() == 2 && !bPictured)
                    bPictured = SavePicture(wnd, "mapdialogs_delbo");
            })
            .Press(IDOK);
        CDlgDelBo dlg;
        EXPECT_EQ(dlg.DoModal(), c.nResult);
        std::vector<std::string> names;
        for (INT_PTR i = 0; i < dlg.m_result.GetSize(); ++i)
            names.emplace_back(dlg.m_result[i].GetString());
        // After a No or with nothing marked the names are not part of what is checked.
        if (c.nResult == IDOK) {
            EXPECT_EQ(names, c.names);
        }
        const std::vector<MessageBoxRequest> boxes = m_script.GetBoxes();
        // Has to stop the test on a mismatch, because back() below needs at least one box.
        ASSERT_EQ(boxes.size() - nBoxes, c.pszQuestionPart != nullptr ? 1u : 0u);
        if (c.pszQuestionPart != nullptr) {
            EXPECT_NE(boxes.back().text.Find(c.pszQuestionPart), -1) << boxes.back().text.GetString();
            EXPECT_EQ(boxes.back().type & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
        }
    }
    EXPECT_EQ(m_doc->m_busObjs.GetSize(), 3); // the dialog deletes nothing itself
}

// A replace dialog whose table and code searches answer from queues and
// write what was asked into a log.
class CRecordingReplace : public CDlgReplace {
public:
    // Each search takes one answer from the front of its queue, true for a hit.
    std::deque<bool> m_tableAnswers;
    std::deque<bool> m_codeAnswers;
    std::string m_log;

protected:
    // The table is to be brought to the front before it is searched, so "tab " comes ahead of each
    // table search in the expected logs.
    void ShowTable() override { m_log += "tab "; }
    bool FindInTable(const CString&, bool, const CString* pReplace) override
    {
        // A replacement text that is not null is what turns a search into a replace followed by a
        // search.
        m_log += pReplace != nullptr ? "table-replace " : "table ";
        return Next(m_tableAnswers);
    }
    void ReplaceAllInTable(const CString&, const CString&, bool) override { m_log += "table-all "; }
    bool FindInCode(const CString&, bool, bool bStartOver, const CString* pReplace) override
    {
        // Logs whether the code search was told to begin anew or to go on from its last hit.
        m_log += std::string(pReplace != nullptr ? "code-replace" : "code") + (bStartOver ? "(restart) " : " ");
        return Next(m_codeAnswers);
    }
    void ReplaceAllInCode(const CString&, const CString&, bool) override { m_log += "code-all "; }

private:
    static bool Next(std::deque<bool>& answers)
    {
        // An empty queue means a miss, so a case may leave out the misses at its end.
        if (answers.empty())
            return false;
        const bool bAnswer = answers.front();
        answers.pop_front();
        return bAnswer;
    }
};

// Each row: the check boxes, the searches' answers, the buttons pressed,
// and what the dialog asked, in order, with "END" for the end-of-search message.
TEST_F(MapDialogsTest, FindNextSearchesTheTableThenTheCodeAndStartsOverAfterTheEnd)
{
    struct Case {
        const char* pszName;
        bool bTable;
        bool bCode;
        std::deque<bool> table;
        std::deque<bool> code;
        std::vector<int> presses;
        const char* pszLog;
    };
    const int kNext = IDC_REPLACE_FIND_NEXT;
    const int kOne = IDC_REPLACE_ONE;
    // In the first case press 1 hits in the table. Press 2 misses there and hits in the code.
    // Press 3 goes straight on in the code, misses and reports the end. Press 4 is back at the
    // table, taking its third answer. In the second case the very first press already reaches the
    // code, which is therefore told to restart.
    const Case cases[] = {
        {"table then code, then over",
         true,
         true,
         {true, false, true},
         {true, false},
         {kNext, kNext, kNext, kNext},
         "tab table | tab table code | code END | tab table | "},
        {"replace follows the same road",
         true,
         true,
         {false},
         {true},
         {kOne, kOne},
         "tab table-replace code-replace(restart) | code-replace END | "},
        {"table only", true, false, {false}, {}, {kNext, kNext}, "tab table END | tab table END | "},
        {"code only",
         false,
         true,
         {},
         {true, false, true},
         {kNext, kNext, kNext},
         "code(restart) | code END | code(restart) | "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        // The dialog exists before the step is queued, since the step writes into its log; the
        // answers are filled in before DoModal for the same reason.
        CRecordingReplace dlg;
        dlg.m_tableAnswers = c.table;
        dlg.m_codeAnswers = c.code;
        m_script.NextDialog()
            .SetText(IDC_REPLACE_FIND, "Amount")
            .SetText(IDC_REPLACE_WITH, "Total")
            .Check(IDC_REPLACE_IN_TABLE, c.bTable ? 1 : 0)
            .Check(IDC_REPLACE_IN_CODE, c.bCode ? 1 : 0)
            .Do([&](CWnd& wnd) {
                for (int nId : c.presses) {
                    const std::size_t nBoxes = m_script.GetBoxes().size();
                    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED), 0);
                    // The message box opens and closes inside SendMessage, so a higher count here
                    // means that this press reported the end.
                    if (m_script.GetBoxes().size() > nBoxes)
                        dlg.m_log += "END ";
                    dlg.m_log += "| ";
                }
            });
        dlg.DoModal();
        EXPECT_EQ(dlg.m_log, c.pszLog);
    }
}

TEST_F(MapDialogsTest, TheActionButtonsNeedATextAndAPlaceToSearch)
{
    struct Case {
        const char* pszFind;
        bool bTable;
        bool bCode;
        bool bEnabled;
    };
    // Enabled takes a text to find and at least one of the two places ticked; the last two rows
    // each lack one of these.
    const Case cases[] = {
        {"x", true, true, true},    {"x", false, true, true}, {"x", true, false, true},
        {"x", false, false, false}, {"", true, true, false},
    };
    for (const Case& c : cases) {
        std::vector<bool> states;
        m_script.NextDialog()
            .SetText(IDC_REPLACE_FIND, c.pszFind)
            .Check(IDC_REPLACE_IN_TABLE, c.bTable ? 1 : 0)
            .Check(IDC_REPLACE_IN_CODE, c.bCode ? 1 : 0)
            .Do([&](CWnd& wnd) {
                // Find Next, Replace and Replace All share one condition, so all three are read.
                for (int nId : {IDC_REPLACE_FIND_NEXT, IDC_REPLACE_ONE, IDC_REPLACE_ALL})
                    states.push_back(wnd.GetDlgItem(nId)->IsWindowEnabled() != FALSE);
                if (c.bEnabled && c.bTable && c.bCode)
                    SavePicture(wnd, "mapdialogs_replace");
            });
        CDlgReplace dlg;
        dlg.DoModal();
        // The parentheses matter: this is three entries of the same value, while braces would make
        // a list of two.
        EXPECT_EQ(states, std::vector<bool>(3, c.bEnabled)) << c.pszFind << c.bTable << c.bCode;
    }
}

// The mapping table view's share: a table of one operation row whose
// comment holds the text, reached through the document's table view.
class CSingleRowTable : public CView, public mapwright::CMapTableSearch {
    // Gives the class the runtime information that RUNTIME_CLASS needs further down.
    DECLARE_DYNCREATE(CSingleRowTable)
public:
    void OnDraw(CDC*) override {}
    bool FindNextInTable(const CString& strFind, bool) override
    {
        // With a single row a search right after a hit finds nothing more and clears the flag; the
        // one after that starts over and may hit again.
        m_bFound = !m_bFound && m_strComment.Find(strFind) >= 0;
        return m_bFound;
    }
    bool ReplaceInTable(const CString& strFind, const CString& strReplace, bool bMatchCase) override
    {
        // Replaces only when the row is the current hit, so Replace has to come after a successful
        // find. The search then moves on, which for one row means the end.
        if (m_bFound)
            m_strComment.Replace(strFind, strReplace);
        return FindNextInTable(strFind, bMatchCase);
    }
    int ReplaceAllInTable(const CString& strFind, const CString& strReplace, bool) override
    {
        // CString's Replace returns the number of occurrences replaced, which is passed on as the
        // count.
        return m_strComment.Replace(strFind, strReplace);
    }
    CString m_strComment = "copy the Amount";
    bool m_bFound = false;
};
IMPLEMENT_DYNCREATE(CSingleRowTable, CView)

TEST_F(MapDialogsTest, ReplaceAllReachesAOneRowTableAndReports)
{
    MapWithVariables();
    CSingleRowTable table;
    m_doc->AddView(&table);
    // Tells the documents which view class is the mapping table, so that the dialog can find the
    // view added above.
    mapwright::CMapwrightDoc::SetViewClasses(RUNTIME_CLASS(CSingleRowTable), nullptr, nullptr, nullptr);
    m_script.NextDialog().SetText(IDC_REPLACE_FIND, "Amount").SetText(IDC_REPLACE_WITH, "Total").Press(IDC_REPLACE_ALL);
    CDlgReplace dlg;
    dlg.DoModal();
    EXPECT_EQ(table.m_strComment, "copy the Total");
    ASSERT_FALSE(m_script.GetBoxes().empty());
    // The message has to come up although the table has a single row.
    EXPECT_EQ(m_script.GetBoxes().back().text, "Every occurrence was replaced.");

    // Back to the start for the second way: find first, then replace the hit.
    table.m_strComment = "copy the Amount";
    m_script.NextDialog()
        .SetText(IDC_REPLACE_FIND, "Amount")
        .SetText(IDC_REPLACE_WITH, "Total")
        .Check(IDC_REPLACE_IN_CODE, 0)
        .Press(IDC_REPLACE_FIND_NEXT)
        .Press(IDC_REPLACE_ONE);
    CDlgReplace second;
    second.DoModal();
    EXPECT_EQ(table.m_strComment, "copy the Total");
    // The setting belongs to the class and not to this document, so it would stay in force for
    // later tests.
    mapwright::CMapwrightDoc::SetViewClasses(nullptr, nullptr, nullptr, nullptr);
    // The view is a local that ends with this test while the document lives on in the fixture, so
    // the document must let go of it first.
    m_doc->RemoveView(&table);
}

} // namespace
