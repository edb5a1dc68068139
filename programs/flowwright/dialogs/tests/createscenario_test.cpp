// The scenario dialog: created or renamed, its refusals (a blank name, one
// the rule refuses, one the template has) and what it hands back.
#include "dialogstest_p.h"

#include <flowwrightdialogs/cdlgcreatescenario.h>

#include "flowwrightdialogsres.h"

#include <srvlink/qvobjtype.h>
#include <utils/utilfunc.h>

#include <afx/winmsg.h>

#include <string>
#include <vector>

using flowwright::CDlgCreateScenario;
using namespace flowwrighttest;

namespace {

// Gives each test a template that already holds the scenario "Create", the name that the duplicate
// case runs into.
class CreateScenarioDialog : public DialogsTest {
protected:
    void SetUp() override
    {
        // Has to come first: the base class creates m_pHost, which the next lines use.
        DialogsTest::SetUp();
        ASSERT_TRUE(m_pHost->m_dom.NewTemplate("Orders", "Orders of the shop"));
        ASSERT_TRUE(m_pHost->m_dom.AddScenario("Create"));
    }
};

TEST_F(CreateScenarioDialog, RefusesBlankInvalidAndExistingNames)
{
    CString strReason;
    // A result of 0 means refused. The reason is fetched here because the dialog's message is
    // expected to quote it word for word.
    ASSERT_EQ(CUtilFunc::ValidateName(QVOBJ_COLLAB_TEMPLATE, "class", 0, &strReason), 0);
    struct Case {
        const char* pszName;
        std::string strBox;
    };
    // Blanks around a name are dropped before it is checked: "   " counts as empty, " Create "
    // collides with "Create" and is reported without its blanks, and " Amend  " is accepted as
    // "Amend".
    const Case cases[] = {
        {"", DialogsText(IDS_SCENARIO_NAME_EMPTY)},
        {"   ", DialogsText(IDS_SCENARIO_NAME_EMPTY)},
        {"class", DialogsMessage(IDS_SCENARIO_NAME_INVALID, {"class", strReason.GetString()})},
        {" Create ", DialogsMessage(IDS_SCENARIO_EXISTS, {"Create"})},
        {" Amend  ", ""},
    };
    // A refused name leaves the dialog open after OK, so the last step cancels it and DoModal
    // gives IDCANCEL. For the accepted name the result is already IDOK.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        CModalScript script;
        script.NextDialog()
            .SetText(IDC_SCENARIO_NAME, c.pszName)
            .SetText(IDC_SCENARIO_DESCRIPTION, "Amends an order")
            .Press(IDOK)
            .Do([](CWnd& wnd) { wnd.SendMessage(WM_COMMAND, IDCANCEL, 0); });
        CDlgCreateScenario dlg(m_pHost->m_dom, true);
        const INT_PTR nResult = dlg.DoModal();
        if (c.strBox.empty()) {
            EXPECT_EQ(nResult, IDOK);
            EXPECT_TRUE(BoxTexts(script).empty());
            EXPECT_EQ(std::string(dlg.m_strName.GetString()), "Amend");
            EXPECT_EQ(std::string(dlg.m_strDescription.GetString()), "Amends an order");
        } else {
            EXPECT_EQ(nResult, IDCANCEL);
            EXPECT_EQ(BoxTexts(script), std::vector<std::string>{c.strBox});
        }
    }
}

TEST_F(CreateScenarioDialog, CreatingAndRenamingDifferInCaptionDescriptionAndHelp)
{
    struct Case {
        bool bCreate;
        UINT nTitle;
        DWORD dwHelp;
        const char* pszPicture;
    };
    const Case cases[] = {
        {true, IDS_CREATE_SCENARIO_TITLE, IDH_CREATE_SCENARIO, "flowwright-new-scenario"},
        {false, IDS_RENAME_SCENARIO_TITLE, IDH_RENAME_SCENARIO, "flowwright-rename-scenario"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bCreate);
        // One host serves both cases, so its records are emptied to let the checks below count and
        // index from zero.
        m_pHost->m_helpIds.clear();
        m_pHost->m_helpWindows.clear();
        CModalScript script;
        bool bPicture = false;
        script.NextDialog()
            .Do([&](CWnd& wnd) {
                CString strCaption;
                wnd.GetWindowText(strCaption);
                EXPECT_EQ(std::string(strCaption.GetString()), DialogsText(c.nTitle));
                EXPECT_EQ(WindowText(wnd, IDC_SCENARIO_NAME), "Create");
                // Only a new scenario's description can be edited here. The comparison with FALSE
                // turns the BOOL into a bool that can be matched with bCreate.
                EXPECT_EQ(wnd.GetDlgItem(IDC_SCENARIO_DESCRIPTION)->IsWindowEnabled() != FALSE, c.bCreate);
                bPicture = SavePicture(wnd, c.pszPicture);
            })
            .SetText(IDC_SCENARIO_NAME, "Renamed")
            .Press(IDOK);
        CDlgCreateScenario dlg(m_pHost->m_dom, c.bCreate);
        // Set before DoModal, these members fill the edits when the dialog opens; after OK they
        // hold what was typed.
        dlg.m_strName = "Create";
        dlg.m_strDescription = "Creates an order";
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_TRUE(bPicture);
        EXPECT_EQ(std::string(dlg.m_strName.GetString()), "Renamed");
        // Opened it is the help window with its page; OK clears it.
        ASSERT_EQ(m_pHost->m_helpIds.size(), 2u);
        EXPECT_EQ(m_pHost->m_helpWindows[0], &dlg);
        EXPECT_EQ(m_pHost->m_helpIds[0], c.dwHelp);
        EXPECT_EQ(m_pHost->m_helpWindows[1], nullptr);
    }
}

} // namespace
