// The map properties sheet: renaming a variable renames the operations'
// paths, the list shows the variables by name without reordering the
// document, Cancel and No change nothing; the general page's levels and
// direction; the expression builder's insertion.
#include "dialogstest_p.h"

#include <mapwrightdialogs/cpsmapproperties.h>

#include "../res/mapwrightdialogsres.h"

#include <utils/emapdirection.h>

#include <blockwright/cacteditorsession.h>
#include <blockwright/csessionprofile.h>
#include <blockwright/libutils.h>

#include <afx/commctrl.h>
#include <afx/msgbox.h>

#include <QTemporaryDir>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <typeinfo>

namespace {

using namespace mapwrighttest;
using mapwright::CPPBusObjProp;
using mapwright::CPSMapProperties;

namespace fs = std::filesystem;

// With an editing session: renaming a variable closes the code editors first.
class MapPropertiesTest : public DialogsTest {
protected:
    // The folders, the client template and the plugins have to be in place before InitSession
    // runs, so the session comes last. Each ASSERT leaves this function at once, so a failed step
    // skips the rest of the set-up.
    void SetUp() override
    {
        DialogsTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        const fs::path folder = m_dir.path().toStdString();
        fs::create_directories(folder / "bin");
        blockwright::SetModuleFolder((folder / "bin").string().c_str());
        // The module folder and the state folder both lie in this test's own temporary directory,
        // so whatever a session stores there does not reach the next test.
        setenv("XDG_STATE_HOME", (folder / "state").string().c_str(), 1);
        // s_root outlives a single test, and fs::copy with default options fails on a file that
        // already exists, so leftovers are removed before copying. The same default copies the
        // files directly inside plugins but not its subfolders.
        fs::remove_all(s_root / "activities");
        fs::remove_all(s_root / "plugins");
        fs::create_directories(s_root / "activities");
        fs::copy(fs::path(BLOCKWRIGHT_DATA) / "client_template.xml", s_root / "activities" / "client_template.xml");
        fs::copy(fs::path(BLOCKWRIGHT_DATA) / "plugins", s_root / "plugins");
        ASSERT_TRUE(blockwright::CActEditorSession::InitSession(blockwright::CSessionProfile::HOST_MAPWRIGHT));
    }
    // Ends the session while the base fixture is still up, the reverse of the order in SetUp.
    void TearDown() override
    {
        blockwright::CActEditorSession::ExitSession();
        blockwright::SetModuleFolder("");
        DialogsTest::TearDown();
    }

    // The map of MapWithVariables with a set-value operation into Invoice.Note.
    void MapWithOperation()
    {
        MapWithVariables();
        // Fills in the operation where a person would use the edit dialog. The unchecked cast
        // holds because the only type created below is COperationSetValue.
        s_host->m_editDialog = [](COperationBase* pOperation) {
            static_cast<COperationSetValue*>(pOperation)->m_strValue = "paid";
        };
        bool bOpenCode = false;
        ASSERT_TRUE(m_doc->CreateSourcelessOperation("Invoice.Note", &typeid(COperationSetValue), bOpenCode));
        // Clears the flag after the set-up, so that a later IsModified tells only what the sheet
        // did.
        m_doc->SetModifiedFlag(FALSE);
    }

    // The names in document order, not list order, joined by commas, such as "Order,Invoice,Tmp".
    std::string VariableNames()
    {
        std::string names;
        for (INT_PTR i = 0; i < m_doc->m_busObjs.GetSize(); ++i)
            names += (i > 0 ? "," : "") + std::string(m_doc->m_busObjs[i]->m_strVarName.GetString());
        return names;
    }

    // Types the name and index of the shown variable and leaves the edits.
    QTemporaryDir m_dir;

    static void EditShownVariable(CPPBusObjProp& page, const char* pszName, int nIndex)
    {
        page.SetDlgItemText(IDC_VAR_NAME, pszName);
        // Setting a control's text from code moves no focus, so the notification of leaving the
        // field is sent by hand after each edit. The name is finished before the index is touched.
        page.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_VAR_NAME, EN_KILLFOCUS), 0);
        page.SetDlgItemInt(IDC_VAR_INDEX, static_cast<UINT>(nIndex), FALSE);
        page.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_VAR_INDEX, EN_KILLFOCUS), 0);
    }
};

// An unchecked downcast: it is valid only inside a script step whose dialog is the map properties
// sheet.
CPSMapProperties& PropertiesSheet(CWnd& wnd)
{
    return static_cast<CPSMapProperties&>(wnd);
}

TEST_F(MapPropertiesTest, RenamingAVariableRenamesTheOperationPathsAndKeepsTheDocumentOrder)
{
    MapWithOperation();
    ASSERT_EQ(VariableNames(), "Order,Invoice,Tmp");
    std::vector<std::string> rows;
    int nActive = -1;
    int nCurrent = -1;
    // The script is queued before DoModal, which blocks until the sheet closes. The step runs
    // inside that call, so it copies what the page shows into locals that are checked afterwards.
    m_script.NextDialog()
        .Do([&](CWnd& wnd) {
            CPPBusObjProp& page = PropertiesSheet(wnd).m_busObjPage;
            nActive = PropertiesSheet(wnd).GetActiveIndex();
            nCurrent = page.m_nCurrent;
            for (int i = 0; i < page.m_list.GetItemCount(); ++i)
                rows.emplace_back(page.m_list.GetItemText(i, 0) + "/" + page.m_list.GetItemText(i, 1));
            // The trailing space is deliberate input: the variable is expected to end up as
            // "Bill", so the name must be trimmed.
            EditShownVariable(page, "Bill ", 0);
            SavePicture(wnd, "mapproperties_busobj");
            // Pressing OK raises the question about the rename, so its answer has to be waiting
            // before the press.
            m_script.Answer(IDYES);
        })
        .Press(IDOK);
    // The lower-case name must still find Invoice. The sheet then opens on page 1 with m_nCurrent
    // 1, which is Invoice's place in the document (Order 0, Invoice 1, Tmp 2), although the sorted
    // list shows it in row 0.
    CPSMapProperties sheet(nullptr, true, "invoice");
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(nActive, 1);
    EXPECT_EQ(nCurrent, 1);
    EXPECT_EQ(rows, (std::vector<std::string>{"Invoice/Destination", "Order/Source", "Tmp/Temporary"}));
    EXPECT_EQ(VariableNames(), "Order,Bill,Tmp");
    EXPECT_NE(m_doc->GetOperationByDest("Bill.Note"), nullptr);
    EXPECT_EQ(m_doc->GetOperationByDest("Invoice.Note"), nullptr);
    EXPECT_TRUE(m_doc->IsModified());
}

// Cancel, and No to the question, leave names, indexes and the order as they were.
TEST_F(MapPropertiesTest, CancelOrNoLeavesTheDocumentAsItWas)
{
    for (const int nEnd : {IDCANCEL, IDNO}) {
        SCOPED_TRACE(nEnd);
        // Each round gets a new document. The view is detached before the old document is
        // destroyed, and auto-delete is off because the unique_ptr owns the document; otherwise
        // removing its last view would delete it a second time.
        m_doc->RemoveView(&m_view);
        m_doc = std::make_unique<mapwright::CMapwrightDoc>();
        m_doc->m_bAutoDelete = FALSE;
        m_doc->AddView(&m_view);
        MapWithOperation();
        const std::size_t nBoxes = m_script.GetBoxes().size();
        m_script.NextDialog()
            .Do([&](CWnd& wnd) {
                EditShownVariable(PropertiesSheet(wnd).m_busObjPage, "Bill", 7);
                // Only the OK path asks, so an answer is queued for that round alone. The box
                // count below confirms it: one box for No, none for Cancel.
                if (nEnd == IDNO)
                    m_script.Answer(IDNO);
            })
            .Press(nEnd == IDNO ? IDOK : IDCANCEL);
        CPSMapProperties sheet(nullptr, true, "Invoice");
        sheet.DoModal();
        EXPECT_EQ(m_script.GetBoxes().size() - nBoxes, nEnd == IDNO ? 1u : 0u);
        EXPECT_EQ(VariableNames(), "Order,Invoice,Tmp");
        EXPECT_EQ(m_doc->GetBusObj("Invoice")->m_nIndex, 0);
        EXPECT_NE(m_doc->GetOperationByDest("Invoice.Note"), nullptr);
        EXPECT_FALSE(m_doc->IsModified());
    }
}

TEST_F(MapPropertiesTest, TheGeneralPageStoresLevelsInRangeAndTheDirection)
{
    struct Case {
        const char* pszTrace;
        int nDirection; // list item chosen
        bool bStored;   // the sheet closed with OK and stored the values
        int nTraceAfter;
        int nDirectionIdAfter;
    };
    // Levels 3 and 5 are stored along with the chosen direction. Level 7 is refused with one box,
    // the sheet returns IDCANCEL, and both values stay at their starting point.
    const Case cases[] = {
        {"3", 1, true, 3, EMapDirection::GEN_TO_APP.ToId()},
        {"5", 2, true, 5, EMapDirection::OTHER.ToId()},
        {"7", 0, false, 0, EMapDirection::UNKNOWN.ToId()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszTrace);
        MapWithVariables();
        // Puts both values back to a known start. Without this the refused third case could not
        // tell an untouched 0 from the 5 stored by the round before.
        m_doc->GetMapProperties().m_nTraceLevel = 0;
        m_doc->GetMapProperties().m_eMapDirection = EMapDirection::UNKNOWN;
        // The script's list of boxes grows over the rounds, so each round counts from its own
        // start.
        const std::size_t nBoxes = m_script.GetBoxes().size();
        m_script.NextDialog()
            .SetText(IDC_TRACE_LEVEL, c.pszTrace)
            .Select(IDC_MAP_DIRECTION, c.nDirection)
            .Do([&](CWnd& wnd) {
                if (c.nDirection == 1)
                    SavePicture(wnd, "mapproperties_general");
            })
            .Press(IDOK);
        CPSMapProperties sheet(nullptr, false, CString());
        EXPECT_EQ(sheet.DoModal(), c.bStored ? IDOK : IDCANCEL);
        EXPECT_EQ(m_script.GetBoxes().size() - nBoxes, c.bStored ? 0u : 1u);
        EXPECT_EQ(m_doc->GetMapProperties().m_nTraceLevel, c.nTraceAfter);
        EXPECT_EQ(m_doc->GetMapProperties().m_eMapDirection.ToId(), c.nDirectionIdAfter);
        EXPECT_EQ(m_doc->IsModified() != FALSE, c.bStored);
    }
}

TEST(ExpressionSplice, ReplacesTheSelectionOrInsertsAtTheCaret)
{
    struct Case {
        int nStart;
        int nEnd;
        const char* pszResult;
        int nCaret;
    };
    // The caret ends behind the inserted text, at the start plus its length: replacing 1 to 3 of
    // "abcd" with "XY" gives 1 + 2 = 3. A start of -1 counts as 0, which gives 2.
    const Case cases[] = {
        {2, 2, "abXYcd", 4},   // caret, nothing selected
        {1, 3, "aXYd", 3},     // selection replaced
        {-1, -1, "XYabcd", 2}, // no selection reported: at the start
        {4, 4, "abcdXY", 6},   // at the end
    };
    for (const Case& c : cases) {
        // Starts at a value that no case expects, so a caret left unset fails the check.
        int nCaret = -1;
        EXPECT_EQ(mapwright::CPPGeneralProp::SpliceExpression("abcd", c.nStart, c.nEnd, "XY", nCaret), c.pszResult);
        EXPECT_EQ(nCaret, c.nCaret);
    }
}

} // namespace
