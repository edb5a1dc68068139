// The template wizard's name page: the listed templates, the finds, the
// refusals of Next as a table, and the popup menu's delete and rename, whose
// new names stay files of the template folder and never replace another.
#include "wizardtest_p.h"

#include <connwrightwizard/cappptemplatewizard.h>

#include "connwrightwizardres.h"

#include <afx/commctrl.h>
#include <afx/msgbox.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <testsupport/files.h>

namespace {

using namespace connwrightwizardtest;
using connwright::CAppTemplateNamePage;
using connwright::CAppTemplateWizard;

// The search starts before the first row, so this gives the first selected index, or -1 when
// nothing is selected.
int Selected(CListCtrl& list)
{
    return list.GetNextItem(-1, LVNI_SELECTED);
}

std::string FileText(const std::string& path)
{
    return testsupport::ReadFile(path);
}

bool Exists(const std::string& path)
{
    return std::filesystem::exists(path);
}

// Works with the name page alone: a test calls the page's handlers, such as OnWizardNext, and
// judges their return value instead of watching the wizard change pages.
class NamePageTest : public WizardTest {
protected:
    // Runs the wizard with the name page alone; the action works on the page.
    void RunNamePage(const std::function<void(CAppTemplateWizard&, CAppTemplateNamePage&)>& action)
    {
        CAppTemplateWizard wizard;
        CAppTemplateNamePage page;
        wizard.AddPage(&page);
        // Queued before DoModal, since the action has to run inside that call while the page has
        // its windows.
        m_script.NextDialog().Do([&](CWnd&) { action(wizard, page); });
        wizard.DoModal();
    }
};

TEST(WizardTemplateNames, NamesStayFilesOfTheTemplateFolder)
{
    // A single dot inside a name is fine, as in "Orders.xml", but two in a row are refused even in
    // "a..b", which holds no separator. Both kinds of slash and control characters such as a tab
    // are refused too.
    const struct {
        const char* name;
        bool safe;
    } cases[] = {
        {"NewApp", true}, {"Orders.xml", true}, {"", false},          {".", false},
        {"..", false},    {"../evil", false},   {"a/b", false},       {"a\\b", false},
        {"a..b", false},  {"/etc/x", false},    {"tab\tname", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CAppTemplateWizard::IsSafeTemplateName(c.name), c.safe) << "'" << c.name << "'";
}

TEST_F(NamePageTest, ListsTheTemplatesAndFindsThemByPrefix)
{
    std::vector<std::string> templates;
    std::vector<int> found;
    std::string preview;
    bool bPicture = false;
    RunNamePage([&](CAppTemplateWizard&, CAppTemplateNamePage& page) {
        templates = ListTexts(page.m_templateList);
        page.SetDlgItemText(IDC_TEMPLATE_SEARCH, "B");
        Notify(page, IDC_TEMPLATE_SEARCH, EN_CHANGE);
        found.push_back(Selected(page.m_templateList));
        // Taken while Base.xml is still selected, because the preview follows the selection and
        // the next search moves it. Children stand in parentheses after their parent.
        preview = TreeText(*page.m_pPreview, TVI_ROOT);
        bPicture = SavePicture(page, "connwright-template-name-page");
        // Find next from the selection; find previous goes back to it.
        page.SetDlgItemText(IDC_TEMPLATE_SEARCH, "o");
        // No notification is sent by hand here: setting the text makes the edit control report the
        // change itself. The lower-case "o" finds Orders.xml at index 2, so case does not matter.
        found.push_back(Selected(page.m_templateList));
        page.OnFindPrevious();
        // Orders.xml is the one name that starts with this letter, so searching backwards ends on
        // it again.
        found.push_back(Selected(page.m_templateList));
        // An empty search text selects the first template.
        page.SetDlgItemText(IDC_TEMPLATE_SEARCH, "");
        Notify(page, IDC_TEMPLATE_SEARCH, EN_CHANGE);
        found.push_back(Selected(page.m_templateList));
    });
    EXPECT_EQ(templates, (std::vector<std::string>{"Base.xml", "None", "Orders.xml"}));
    EXPECT_EQ(found, (std::vector<int>{0, 2, 2, 0}));
    EXPECT_EQ(preview, "Host,Mode,Port,Credentials(User,Secret)");
    EXPECT_TRUE(bPicture);
}

TEST_F(NamePageTest, NextRefusesAndAcceptsAsATable)
{
    // The first two cases each lack one thing, a name or a selected base. The third shows that
    // "Orders" is free although Orders.xml exists, because the names are compared with their
    // extension.
    const struct {
        const char* name;
        int item; // -1: nothing selected
        std::string message;
        bool goesOn;
    } cases[] = {
        {"", 0, Text(IDS_NO_TEMPLATE_NAME), false},
        {"NewApp", -1, Text(IDS_NOTHING_CHOSEN), false},
        {"Orders", 0, "", true},
    };
    for (const auto& c : cases) {
        // A fresh script for each case keeps the messages of one case out of the next.
        CModalScript script;
        LRESULT nResult = 0;
        std::vector<std::string> boxes;
        CString strBase;
        CString strNew;
        // Stays -1 if the action never runs, which no real count can match.
        int nProperties = -1;
        {
            CAppTemplateWizard wizard;
            CAppTemplateNamePage page;
            wizard.AddPage(&page);
            script.NextDialog().Do([&](CWnd&) {
                page.SetDlgItemText(IDC_TEMPLATE_NEW_NAME, c.name);
                if (c.item >= 0)
                    page.m_templateList.SetItemState(c.item, LVIS_SELECTED, LVIS_SELECTED);
                // Zero lets the wizard go on and -1 keeps it on this page.
                nResult = page.OnWizardNext();
                strBase = wizard.m_strBaseTemplatePath;
                strNew = wizard.m_strNewTemplatePath;
                nProperties = static_cast<int>(wizard.m_properties.GetCount());
            });
            wizard.DoModal();
        }
        for (const MessageBoxRequest& box : script.GetBoxes())
            boxes.emplace_back(box.text.GetString());
        if (c.goesOn) {
            EXPECT_EQ(nResult, 0) << c.name;
            EXPECT_TRUE(boxes.empty()) << c.name;
            EXPECT_EQ(std::string(strBase.GetString()), AppFolder() + "/Base.xml");
            EXPECT_EQ(std::string(strNew.GetString()), AppFolder() + "/Orders");
            // Counts the top level: Host, Mode, Port and Credentials. The two properties below
            // Credentials are not included.
            EXPECT_EQ(nProperties, 4);
        } else {
            EXPECT_EQ(nResult, -1) << c.name;
            EXPECT_EQ(boxes, std::vector<std::string>{c.message}) << c.name;
        }
    }
}

TEST_F(NamePageTest, NextRefusesTheNameOfAnExistingTemplateWithItsPath)
{
    // A template without an extension of the same name as the new one.
    std::ofstream(AppFolder() + "/Taken") << "<Properties/>";
    LRESULT nResult = 0;
    RunNamePage([&](CAppTemplateWizard&, CAppTemplateNamePage& page) {
        page.SetDlgItemText(IDC_TEMPLATE_NEW_NAME, "Taken");
        // A base is selected, so the name is the one reason left for refusing.
        page.m_templateList.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        nResult = page.OnWizardNext();
    });
    EXPECT_EQ(nResult, -1);
    EXPECT_EQ(BoxTexts(),
              std::vector<std::string>{"The template " + AppFolder() + "/Taken exists already. Choose another name."});
}

TEST_F(NamePageTest, RenameRefusesSeparatorsDotsAndTakenNames)
{
    // Both contents are read before any rename, to show later that the renamed file kept its text
    // and the existing one was not overwritten.
    const std::string orders = FileText(AppFolder() + "/Orders.xml");
    const std::string base = FileText(AppFolder() + "/Base.xml");
    // The successful rename stands last, because it takes away Orders.xml, which the refused cases
    // need as their source.
    const struct {
        const char* newName;
        bool renamed;
    } cases[] = {
        {"../Escaped", false}, {"sub/Inner", false}, {"..", false}, {"Base.xml", false}, {"Orders2", true},
    };
    for (const auto& c : cases) {
        std::vector<std::string> texts;
        RunNamePage([&](CAppTemplateWizard&, CAppTemplateNamePage& page) {
            const int nItem = c.renamed ? 2 : 2;
            // Index -1 addresses every row. Clearing them first makes row 2, Orders.xml, the sole
            // selection.
            page.m_templateList.SetItemState(-1, 0, LVIS_SELECTED);
            page.m_templateList.SetItemState(nItem, LVIS_SELECTED, LVIS_SELECTED);
            // Queued before the call, because OnRenameTemplate opens the name dialog and does not
            // return until it is closed.
            m_script.NextDialog().SetText(IDC_NEW_NAME_TEXT, c.newName).Press(IDOK);
            page.OnRenameTemplate();
            texts = ListTexts(page.m_templateList);
        });
        if (c.renamed) {
            // The new name is used as typed: no extension is added to "Orders2".
            EXPECT_EQ(texts, (std::vector<std::string>{"Base.xml", "None", "Orders2"}));
            EXPECT_FALSE(Exists(AppFolder() + "/Orders.xml"));
            EXPECT_EQ(FileText(AppFolder() + "/Orders2"), orders);
        } else {
            EXPECT_EQ(texts, (std::vector<std::string>{"Base.xml", "None", "Orders.xml"})) << c.newName;
            EXPECT_TRUE(Exists(AppFolder() + "/Orders.xml")) << c.newName;
            EXPECT_EQ(FileText(AppFolder() + "/Base.xml"), base) << c.newName;
        }
    }
    // This is where "../Escaped" would have ended up, one level above the template folder.
    EXPECT_FALSE(Exists(m_home + "/bin/Data/Escaped"));
    EXPECT_FALSE(Exists(AppFolder() + "/sub"));
}

TEST_F(NamePageTest, NoneCanBeChosenButNeitherDeletedNorRenamed)
{
    // Both flags start with the value that fails the test, so they pass only if the action sets
    // them.
    bool bNoneChangeable = true;
    bool bOrdersChangeable = false;
    std::vector<std::string> texts;
    int nSelectedAfter = -1;
    RunNamePage([&](CAppTemplateWizard&, CAppTemplateNamePage& page) {
        page.m_templateList.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
        bNoneChangeable = page.CanChangeSelected();
        // The handlers are called directly, so they must refuse "None" themselves. No name dialog
        // is scripted, so the rename has to return before opening one.
        page.OnDeleteTemplate();
        page.OnRenameTemplate();
        page.m_templateList.SetItemState(-1, 0, LVIS_SELECTED);
        page.m_templateList.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
        bOrdersChangeable = page.CanChangeSelected();
        // Delete: no question; the template above becomes the selection.
        page.OnDeleteTemplate();
        texts = ListTexts(page.m_templateList);
        nSelectedAfter = Selected(page.m_templateList);
    });
    EXPECT_FALSE(bNoneChangeable);
    EXPECT_TRUE(bOrdersChangeable);
    EXPECT_TRUE(Exists(AppFolder() + "/None"));
    EXPECT_FALSE(Exists(AppFolder() + "/Orders.xml"));
    EXPECT_EQ(texts, (std::vector<std::string>{"Base.xml", "None"}));
    // Row 2 was deleted, so the selection moves up to row 1, which is "None".
    EXPECT_EQ(nSelectedAfter, 1);
    EXPECT_TRUE(m_script.GetBoxes().empty());
}

} // namespace
