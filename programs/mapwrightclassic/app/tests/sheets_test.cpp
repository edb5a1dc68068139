// The property sheets through their real pages, offscreen: a slot's number
// kept within 0 to 1024 and only the variable name and number applied; the
// options' shared-code-editor switch governing the repository editor's; the
// drag keys refused while two actions share keys, their defaults restored
// after the question, the choice stored only after OK.
#include <mapwrightclassicapp/cmapsheets.h>

#include <mapwrightclassicmodel/classicpreferences.h>
#include <mapwrightclassicmodel/cobjmapbodef.h>

#include <suiteapp/csuiteapp.h>

#include "mapwrightclassicres.h"

#include <afx/ccombobox.h>
#include <afx/cdocument.h>
#include <afx/cmodalscript.h>

#include <gtest/gtest.h>

#include <functional>

using namespace mapwrightclassic;

namespace {

// The resource library is loaded before each test. Since the check is an ASSERT inside SetUp, a
// failed load ends the test before its body runs, so no sheet is opened without its resources.
class SheetsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(suite::CSuiteApp::LoadResourceLibrary("MapwrightclassicRes.dll")); }
};

// Runs the action on the sheet's page (made the active one), where the
// page's controls are.
std::function<void(CWnd&)> OnPage(int nPage, std::function<void(CPropertyPage&)> action)
{
    // The page number and the action are copied into the returned function, which runs later,
    // inside DoModal, when OnPage has long returned. What the action itself captures by reference
    // must live until the sheet has ended.
    return [nPage, action](CWnd& wnd) {
        auto& sheet = static_cast<CPropertySheet&>(wnd);
        // The page is activated first because GetActivePage gives the sheet's current page. The
        // ASSERT leaves this lambda alone: the test goes on after it and must notice by other
        // means that the action was skipped.
        sheet.SetActivePage(nPage);
        ASSERT_NE(sheet.GetActivePage(), nullptr);
        action(*sheet.GetActivePage());
    };
}

// A click as the control sends it.
void Click(CWnd& page, int nId)
{
    // SendMessage returns after the page has handled the click, so the caller can check the
    // outcome on the next line.
    page.SendMessage(WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED), 0);
}

void SetCheck(CWnd& page, int nId, UINT nCheck)
{
    // CheckDlgButton changes the mark without notifying the page, so the click is sent as well.
    // That message goes to the page and not to the button, and so does not toggle the mark again.
    page.CheckDlgButton(nId, nCheck);
    Click(page, nId);
}

} // namespace

TEST_F(SheetsTest, TheSlotPageAppliesTheNameAndANumberWithinItsRange)
{
    struct Case {
        const char* number;
        int nResult; // the sheet's end: IDOK, or IDCANCEL once the page stayed open
        LONG nAfter;
        int nBoxes;
    };
    // Both ends of the range and the first number beyond each. With 1025 the OK is refused with
    // one box, the sheet ends by IDCANCEL, and the slot keeps the 7 it started with.
    const Case cases[] = {
        {"1024", IDOK, 1024, 0},
        {"0", IDOK, 0, 0},
        {"1025", IDCANCEL, 7, 1},
        {"-1", IDCANCEL, 7, 1},
    };
    for (const Case& c : cases) {
        CObjMapBODef def("Customer", SlotSource, nullptr, srvlink::RZ_STATE_NEW);
        def.SetVarName("ObjCustomer");
        def.m_nNumber = 7;
        CDocument doc;
        CModalScript script;
        // Set inside the dialog and checked after it, so it stays false if the page was never
        // reached.
        bool bShown = false;
        script.NextDialog()
            .Do(OnPage(0,
                       [&](CWnd& p) {
                           CString type, number;
                           p.GetDlgItemText(IDC_SLOT_TYPE, type);
                           p.GetDlgItemText(IDC_SLOT_NUMBER, number);
                           bShown = type == "Customer" && number == "7";
                           p.SetDlgItemText(IDC_SLOT_VARNAME, "ObjBuyer");
                           // The type is overwritten on purpose, to prove below that OK does not
                           // carry it into the slot.
                           p.SetDlgItemText(IDC_SLOT_TYPE, "Other");
                           p.SetDlgItemText(IDC_SLOT_NUMBER, c.number);
                       }))
            .Press(IDOK);
        // The answer is for the range message. It is queued in the valid cases too, where the
        // count of boxes shows that none came up.
        script.Answer(IDOK);
        // The script has to be complete by now, since DoModal does not return until the sheet has
        // ended.
        CPSMapBO sheet(def, &doc);
        EXPECT_EQ(sheet.DoModal(), c.nResult) << c.number;
        EXPECT_TRUE(bShown) << "the page starts from the slot";
        EXPECT_EQ(def.m_nNumber, c.nAfter) << c.number;
        // A refused number holds back the name as well, though the name was acceptable: with 1025
        // the slot is still ObjCustomer.
        EXPECT_EQ(def.GetVarName(), c.nResult == IDOK ? "ObjBuyer" : "ObjCustomer") << c.number;
        EXPECT_EQ(def.GetName(), "Customer") << "the type name is never applied";
        EXPECT_EQ(doc.IsModified() != FALSE, c.nResult == IDOK) << c.number;
        EXPECT_EQ(static_cast<int>(script.GetBoxes().size()), c.nBoxes) << c.number;
    }
}

TEST_F(SheetsTest, TheRepositoryEditorFollowsTheSharedEditorSwitch)
{
    CClassicPreferences prefs;
    // The start values are the opposite of what is expected at the end wherever a switch should
    // change, so a sheet that stored nothing would fail.
    prefs.m_bShareCodeEditor = 1;
    prefs.m_bReposCodeEditor = 0;
    prefs.m_bMultiSource = 1;
    CModalScript script;
    script.NextDialog()
        .Do(OnPage(0,
                   [](CWnd& p) {
                       EXPECT_TRUE(p.GetDlgItem(IDC_OPT_REPOS_CODE_EDITOR)->IsWindowEnabled());
                       EXPECT_EQ(p.IsDlgButtonChecked(IDC_OPT_REPOS_CODE_EDITOR), 0u);
                       SetCheck(p, IDC_OPT_SHARE_CODE_EDITOR, 0);
                       EXPECT_FALSE(p.GetDlgItem(IDC_OPT_REPOS_CODE_EDITOR)->IsWindowEnabled());
                       EXPECT_EQ(p.IsDlgButtonChecked(IDC_OPT_REPOS_CODE_EDITOR), 1u) << "unshared: checked";
                       // Sharing again enables the repository switch but does not bring back its
                       // earlier 0. The 1 set while unshared is what OK stores.
                       SetCheck(p, IDC_OPT_SHARE_CODE_EDITOR, 1);
                       EXPECT_TRUE(p.GetDlgItem(IDC_OPT_REPOS_CODE_EDITOR)->IsWindowEnabled());
                       EXPECT_EQ(p.IsDlgButtonChecked(IDC_OPT_REPOS_CODE_EDITOR), 1u) << "and stays so";
                       SetCheck(p, IDC_OPT_MULTI_SOURCE, 0);
                       SetCheck(p, IDC_OPT_OPTIMIZED, 1);
                   }))
        .Press(IDOK);
    CPSOptions sheet(prefs);
    ASSERT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(prefs.m_bShareCodeEditor, 1);
    EXPECT_EQ(prefs.m_bReposCodeEditor, 1);
    EXPECT_EQ(prefs.m_bMultiSource, 0);
    EXPECT_EQ(prefs.m_bOptimized, 1);
    EXPECT_EQ(prefs.m_bCompileTmpBoFirst, 0);
}

TEST_F(SheetsTest, TheDragKeysMustDifferAndTheirDefaultsComeBackAfterTheQuestion)
{
    // Entries: link, copy or join, split. Indexes in the key list: 0 Drag,
    // 1 Ctrl-Drag, 2 Alt-Drag, 3 Shift-Alt-Drag, 4 Shift-Ctrl-Drag.
    struct Case {
        const char* what;
        int select[3];       // -1 leaves the list as it shows
        int nDefaultsAnswer; // 0: the defaults button is not pressed
        int nResult;
        int keys[3];
        int nBoxes;
    };
    // The lists open at 3, 4 and 2. In the first case split is set to 3, the same as link, so OK
    // is refused and the stored keys stay. In the second the choices 0, 3 and 4 are stored as 0,
    // 36 and 12.
    const Case cases[] = {
        {"the same keys for link and split stay refused", {-1, -1, 3}, 0, IDCANCEL, {36, 12, 32}, 1},
        {"distinct keys are taken", {0, 3, 4}, 0, IDOK, {0, 36, 12}, 0},
        {"defaults after OK", {-1, -1, -1}, IDOK, IDOK, {0, 8, 32}, 1},
        {"defaults declined keep the shown keys", {-1, -1, -1}, IDCANCEL, IDOK, {36, 12, 32}, 1},
    };
    for (const Case& c : cases) {
        CClassicPreferences prefs;
        // The values are sums: Alt-Drag is 32 and Shift adds 4, giving 36; Ctrl is 8, giving 12
        // with Shift. The third entry is not set here and keeps its default of 32.
        prefs.m_keys[0].nKey = 36; // Shift-Alt-Drag links
        prefs.m_keys[1].nKey = 12; // Shift-Ctrl-Drag copies
        CModalScript script;
        // A list with no selection reports -1, so -2 can only mean that the page's action did not
        // get this far.
        int shown[3] = {-2, -2, -2};
        script.NextDialog()
            .Do(OnPage(1,
                       [&](CWnd& p) {
                           for (int i = 0; i < 3; ++i) {
                               // This relies on the three lists having consecutive ids, in the
                               // order link, copy, split.
                               auto* pList = static_cast<CComboBox*>(p.GetDlgItem(IDC_OPT_KEY_MOVE + i));
                               ASSERT_NE(pList, nullptr);
                               EXPECT_EQ(pList->GetCount(), 7);
                               // Read before any choice is made, so it records what the sheet took
                               // from the preferences.
                               shown[i] = pList->GetCurSel();
                               if (c.select[i] >= 0)
                                   pList->SetCurSel(c.select[i]);
                           }
                           if (c.nDefaultsAnswer != 0)
                               Click(p, IDC_OPT_KEY_DEFAULTS);
                       }))
            .Press(IDOK);
        // The question comes up within the click on the defaults button, while the sheet is
        // running, so its answer is queued beforehand.
        if (c.nDefaultsAnswer != 0)
            script.Answer(c.nDefaultsAnswer);
        CPSOptions sheet(prefs);
        EXPECT_EQ(sheet.DoModal(), c.nResult) << c.what;
        EXPECT_EQ(shown[0], 3) << "the link's keys shown";
        EXPECT_EQ(shown[1], 4);
        EXPECT_EQ(shown[2], 2);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(prefs.m_keys[i].nKey, c.keys[i]) << c.what << " entry " << i;
        EXPECT_EQ(static_cast<int>(script.GetBoxes().size()), c.nBoxes) << c.what;
    }
}
