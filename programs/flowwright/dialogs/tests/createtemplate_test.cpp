// The new-template dialog: its refusals in order (no project, a blank name,
// a name the rule refuses, one the project has, a quote in the
// description), the description cut, and the projects of the console.
#include "dialogstest_p.h"

#include <flowwrightdialogs/cdlgcreatetemplate.h>

#include "flowwrightdialogsres.h"

#include <srvlink/qvobjtype.h>
#include <utils/utilfunc.h>

#include <afx/ccombobox.h>
#include <afx/cedit.h>
#include <afx/winmsg.h>

#include <QComboBox>
#include <QIcon>

#include <string>
#include <vector>

using flowwright::CDlgCreateTemplate;
using namespace flowwrighttest;

namespace {

std::string Refusal(const char* pszName)
{
    CString strReason;
    EXPECT_EQ(CUtilFunc::ValidateName(QVOBJ_COLLAB_TEMPLATE, pszName, 0, &strReason), 0);
    return DialogsMessage(IDS_TEMPLATE_NAME_INVALID, {pszName, strReason.GetString()});
}

struct Attempt {
    const char* pszName;
    const char* pszDescription;
    // The message shown, empty when the dialog closes with OK.
    std::string strBox;
};

// Types the name and description and presses OK; the dialog is cancelled
// when it stays open. The result of DoModal.
INT_PTR RunTemplate(CDlgCreateTemplate& dlg, CModalScript& script, const Attempt& attempt,
                    const char* pszProject = nullptr)
{
    auto& step = script.NextDialog();
    if (pszProject != nullptr)
        step.SelectString(IDC_PROJECT_SELECTOR, pszProject);
    step.SetText(IDC_TEMPLATE_NAME, attempt.pszName)
        .SetText(IDC_TEMPLATE_DESCRIPTION, attempt.pszDescription)
        .Press(IDOK)
        .Do([](CWnd& wnd) { wnd.SendMessage(WM_COMMAND, IDCANCEL, 0); });
    return dlg.DoModal();
}

using CreateTemplateDialog = DialogsTest;

TEST_F(CreateTemplateDialog, RefusesBlankAndInvalidNamesAndQuotesWithoutAServer)
{
    const Attempt attempts[] = {
        {"", "", DialogsText(IDS_TEMPLATE_NAME_EMPTY)},
        {"    ", "Orders of the shop", DialogsText(IDS_TEMPLATE_NAME_EMPTY)},
        {"class", "", Refusal("class")},
        {"Order Entry", "", Refusal("Order Entry")},
        // The name passes first, so a bad name is told before the quote.
        {"class", "it's", Refusal("class")},
        {"Orders", "the \"shop\" orders", DialogsText(IDS_DESCRIPTION_QUOTES)},
        {"Orders", "the shop's orders", DialogsText(IDS_DESCRIPTION_QUOTES)},
        // Without a server no project is asked for, nor whether it exists.
        {"  Orders  ", "Orders of the shop", ""},
    };
    for (const Attempt& attempt : attempts) {
        SCOPED_TRACE(std::string(attempt.pszName) + " / " + attempt.pszDescription);
        CModalScript script;
        CDlgCreateTemplate dlg(nullptr);
        const INT_PTR nResult = RunTemplate(dlg, script, attempt);
        if (attempt.strBox.empty()) {
            EXPECT_EQ(nResult, IDOK);
            EXPECT_TRUE(BoxTexts(script).empty());
            EXPECT_EQ(std::string(dlg.m_strName.GetString()), "Orders");
            EXPECT_EQ(std::string(dlg.m_strDescription.GetString()), "Orders of the shop");
        } else {
            EXPECT_EQ(nResult, IDCANCEL);
            EXPECT_EQ(BoxTexts(script), std::vector<std::string>{attempt.strBox});
            EXPECT_TRUE(dlg.m_strName.IsEmpty());
        }
    }
}

TEST_F(CreateTemplateDialog, IsTheHelpWindowAndLimitsItsTexts)
{
    std::string strTwoByte;
    for (int i = 0; i < 300; ++i)
        strTwoByte += "\xc3\xa9";
    struct Case {
        std::string typed;
        std::string kept;
    };
    const Case cases[] = {
        {std::string(300, 'x'), std::string(255, 'x')},
        {strTwoByte, strTwoByte.substr(0, 254)},
        {"short", "short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kept.size());
        CModalScript script;
        bool bPicture = false;
        script.NextDialog()
            .SetText(IDC_TEMPLATE_DESCRIPTION, c.typed.c_str())
            .SetText(IDC_TEMPLATE_NAME, std::string(100, 'n').c_str())
            .Do([&](CWnd& wnd) {
                EXPECT_EQ(WindowText(wnd, IDC_TEMPLATE_DESCRIPTION), c.kept);
                EXPECT_EQ(static_cast<CEdit*>(wnd.GetDlgItem(IDC_TEMPLATE_NAME))->GetLimitText(), 80u);
                bPicture = SavePicture(wnd, "flowwright-new-template");
            })
            .Press(IDCANCEL);
        CDlgCreateTemplate dlg(nullptr);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_TRUE(bPicture);
        ASSERT_EQ(m_pHost->m_helpIds.size(), 1u);
        EXPECT_EQ(m_pHost->m_helpWindows[0], &dlg);
        EXPECT_EQ(m_pHost->m_helpIds[0], static_cast<DWORD>(IDH_CREATE_TEMPLATE));
        m_pHost->m_helpIds.clear();
        m_pHost->m_helpWindows.clear();
    }
}

using CreateTemplateOnTheConsole = DialogsConsoleTest;

TEST_F(CreateTemplateOnTheConsole, OffersTheProjectsAndRefusesATemplateTheProjectHas)
{
    // The projects in the console's order, the current one chosen.
    {
        CModalScript script;
        std::vector<std::string> projects;
        std::string selected;
        bool bPicture = false;
        script.NextDialog().Do([&](CWnd& wnd) {
            auto* pSelector = static_cast<CComboBox*>(wnd.GetDlgItem(IDC_PROJECT_SELECTOR));
            for (int i = 0; i < pSelector->GetCount(); ++i) {
                CString strItem;
                pSelector->GetLBText(i, strItem);
                projects.emplace_back(strItem.GetString());
            }
            CString strItem;
            pSelector->GetLBText(pSelector->GetCurSel(), strItem);
            selected = strItem.GetString();
            // Every project shows the application's project image.
            auto* pBox = qobject_cast<QComboBox*>(pSelector->GetWidget());
            ASSERT_NE(pBox, nullptr);
            for (int i = 0; i < pBox->count(); ++i)
                EXPECT_FALSE(pBox->itemIcon(i).isNull()) << i;
            bPicture = SavePicture(wnd, "flowwright-new-template-projects");
            wnd.SendMessage(WM_COMMAND, IDCANCEL, 0);
        });
        CDlgCreateTemplate dlg(&m_server);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(projects, (std::vector<std::string>{"Archive", "Bare", "Shop"}));
        EXPECT_EQ(selected, "Shop");
        EXPECT_TRUE(bPicture);
    }
    // Orders exists in Shop (33496), the quote is only looked at after it.
    {
        CModalScript script;
        CDlgCreateTemplate dlg(&m_server);
        EXPECT_EQ(RunTemplate(dlg, script, {"Orders", "it's", ""}), IDCANCEL);
        EXPECT_EQ(BoxTexts(script), std::vector<std::string>{DialogsMessage(IDS_TEMPLATE_EXISTS, {"Orders"})});
    }
    {
        CModalScript script;
        CDlgCreateTemplate dlg(&m_server);
        EXPECT_EQ(RunTemplate(dlg, script, {"Invoices", "it's", ""}), IDCANCEL);
        EXPECT_EQ(BoxTexts(script), std::vector<std::string>{DialogsText(IDS_DESCRIPTION_QUOTES)});
    }
    // In Archive the name is free; the chosen project becomes current.
    {
        CModalScript script;
        CDlgCreateTemplate dlg(&m_server);
        EXPECT_EQ(RunTemplate(dlg, script, {" Orders ", "Returned orders", ""}, "Archive"), IDOK);
        EXPECT_TRUE(BoxTexts(script).empty());
        EXPECT_EQ(std::string(dlg.m_strName.GetString()), "Orders");
        EXPECT_EQ(std::string(dlg.m_strProject.GetString()), "Archive");
        EXPECT_EQ(std::string(m_server.GetCurrentProjectName().GetString()), "Archive");
    }
}

} // namespace
