// The template wizard's property list page: new, child, delete and rename
// with their refusals, the tabs applying to the property they showed, and
// the whole wizard from the fixture's base template: a property with values
// and a default, an EQ dependency, Finish, the file read back and offered
// by the new connector dialog.
#include "wizardtest_p.h"

#include <connwrightwizard/cappptemplatedependencepage.h>
#include <connwrightwizard/cappptemplatepage.h>
#include <connwrightwizard/cappptemplatewizard.h>
#include <connwrightwizard/newtemplatewizard.h>

#include "connwrightwizardres.h"

#include <srvlink2/qvproperty.h>

#include <afx/commctrl.h>
#include <afx/msgbox.h>

#include <gridkit/cgridrange.h>

#include <string>
#include <vector>

namespace {

using namespace connwrightwizardtest;
using connwright::CAppTemplateDependencePage;
using connwright::CAppTemplateNamePage;
using connwright::CAppTemplatePage;
using connwright::CAppTemplateWizard;
using connwright::CDependantsGrid;
using srvlink2::QvProperty;
using srvlink2::QvPropertyList;

// Writes a property list in the notation that TreeText gives for the tree, so one expected string
// can check both the model and the control. Siblings are joined by commas and children follow
// their parent in brackets: Host, then Credentials with the children User and Secret, gives
// "Host,Credentials(User,Secret)". An empty list gives an empty text, and the brackets are left
// out for a property without children.
std::string ListText(QvPropertyList& list)
{
    std::string text;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        // GetNext returns the element at pos and moves pos on, so the loop header needs no step of
        // its own.
        QvProperty* p = list.GetNext(pos);
        if (!text.empty())
            text += ",";
        text += p->GetName().GetString();
        if (!p->GetChildren().IsEmpty())
            text += "(" + ListText(p->GetChildren()) + ")";
    }
    return text;
}

// Searches depth first and looks at an item before its children, so of two items with one name the
// first in tree order wins. That is why "Host" still means the top-level property after a second
// Host was added below Credentials. The comparison respects letter case, and a name that is not
// found gives nullptr.
HTREEITEM FindItem(CTreeCtrl& tree, HTREEITEM hParent, const char* pszName)
{
    for (HTREEITEM h = tree.GetChildItem(hParent); h != nullptr; h = tree.GetNextSiblingItem(h)) {
        if (tree.GetItemText(h) == pszName)
            return h;
        if (HTREEITEM hFound = FindItem(tree, h, pszName))
            return hFound;
    }
    return nullptr;
}

class PropertyPageTest : public WizardTest {
protected:
    // Runs the whole wizard; the name page has named "NewApp" and chosen
    // the base; the action starts on the property list page.
    void
    RunWizard(const char* pszBase,
              const std::function<void(CAppTemplateWizard&, CAppTemplatePage&, CAppTemplateDependencePage&)>& action)
    {
        // The wizard and its pages live on this stack frame and are gone when RunWizard returns. A
        // test must therefore copy what it wants to check into its own variables inside the
        // action. The order of the AddPage calls is the order in which Next walks through the
        // pages.
        CAppTemplateWizard wizard;
        CAppTemplateNamePage namePage;
        CAppTemplatePage page;
        CAppTemplateDependencePage dependencePage;
        wizard.AddPage(&namePage);
        wizard.AddPage(&page);
        wizard.AddPage(&dependencePage);
        // The step has to be queued before DoModal, which does not return until the wizard has
        // ended. The action then runs inside the modal loop, with the pages' windows in place.
        m_script.NextDialog().Do([&](CWnd&) {
            NameNewTemplate(wizard, namePage, pszBase);
            // A failed ASSERT leaves just this lambda: the action is skipped, and the test body
            // still goes on behind RunWizard with the start values of its variables.
            ASSERT_EQ(wizard.GetActivePage(), &page);
            action(wizard, page, dependencePage);
        });
        m_nResult = wizard.DoModal();
    }
    // A null name clears the selection. A name that is not in the tree does the same without any
    // failure, because FindItem then gives nullptr as well.
    void Select(CAppTemplatePage& page, const char* pszName)
    {
        const HTREEITEM hItem = pszName != nullptr ? FindItem(*page.m_pTree, TVI_ROOT, pszName) : nullptr;
        page.m_pTree->SelectItem(hItem);
    }
    // The name dialog answers with the name.
    void NewProperty(CAppTemplatePage& page, const char* pszName, bool bChild = false)
    {
        // The answer is queued first, since the command below opens the name dialog and comes back
        // after it has closed.
        m_script.NextDialog().SetText(IDC_NEW_NAME_TEXT, pszName).Press(IDOK);
        if (bChild)
            page.OnNewChildProperty();
        else
            page.OnNewProperty();
    }

    // What DoModal returned, kept here because the wizard itself does not outlive RunWizard. The
    // start value 0 is neither ID_WIZFINISH nor IDCANCEL, so it cannot pass for either result.
    INT_PTR m_nResult = 0;
};

TEST_F(PropertyPageTest, NewChildDeleteAndRenameWithTheirRefusals)
{
    std::string tree;
    std::string model;
    RunWizard("Base", [&](CAppTemplateWizard& wizard, CAppTemplatePage& page, CAppTemplateDependencePage&) {
        EXPECT_EQ(TreeText(*page.m_pTree, TVI_ROOT), "Host,Mode,Port,Credentials(User,Secret)");
        // Nothing selected: the child, delete and rename buttons are off and do nothing.
        Select(page, nullptr);
        page.UpdateButtons();
        EXPECT_FALSE(page.GetDlgItem(IDC_PROPERTY_DELETE)->IsWindowEnabled());
        // No dialog step is queued for these two calls, so both must return without asking for
        // anything. That the tree stayed as it was shows in the final text.
        page.OnNewChildProperty();
        page.OnDeleteProperty();
        // A standard name is refused at the top level, except PollQuantity and
        // another letter case; a sibling's name in any case is refused.
        NewProperty(page, "PollFrequency");
        NewProperty(page, "PollQuantity");
        NewProperty(page, "pollfrequency");
        NewProperty(page, "HOST");
        // Beside the selection: after Host.
        Select(page, "Host");
        NewProperty(page, "Timeout");
        // Below the selection; a child's name is checked among its siblings only.
        Select(page, "Credentials");
        NewProperty(page, "Host", true);
        // The new property is the selection now.
        Select(page, "Credentials");
        NewProperty(page, "user", true);
        // Renaming to a sibling's name in another case is accepted.
        Select(page, "Secret");
        // Queued by hand because the rename does not go through NewProperty; its dialog uses the
        // same name field.
        m_script.NextDialog().SetText(IDC_NEW_NAME_TEXT, "USER").Press(IDOK);
        page.OnRenameProperty();
        Select(page, "Mode");
        page.OnDeleteProperty();
        // Both texts are taken while the wizard is still open. Comparing tree and model separately
        // finds a command that changed one and forgot the other.
        tree = TreeText(*page.m_pTree, TVI_ROOT);
        model = ListText(wizard.m_properties);
    });
    // The order follows from the selection at each step. With nothing selected PollQuantity goes
    // to the end, and pollfrequency lands behind it as the selection's neighbour. Timeout follows
    // Host, the second Host becomes the last child of Credentials, Secret turns into USER in its
    // place, and Mode is gone.
    const std::string expected = "Host,Timeout,Port,Credentials(User,USER,Host),PollQuantity,pollfrequency";
    EXPECT_EQ(tree, expected);
    EXPECT_EQ(model, expected);
    // One box for each refused name, in the order of the attempts. The text quotes the name as it
    // was typed, HOST and user, not the sibling it collided with. The rename to USER adds no box.
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"PollFrequency is the name of a standard connector property.",
                                                    "A property named HOST is there already.",
                                                    "A property named user is there already."}));
}

// The edits stay in the tabs' controls until the selection moves. Selecting Port is the step that
// writes them into Host, so the model must be read after it.
TEST_F(PropertyPageTest, ClickingAnotherPropertyAppliesTheTabsToTheFirst)
{
    CString strDescription;
    int nType = 0;
    // Starts at 0 so that an action left early cannot be taken for the expected -1.
    int nMaxLength = 0;
    bool bPicture = false;
    RunWizard("Base", [&](CAppTemplateWizard& wizard, CAppTemplatePage& page, CAppTemplateDependencePage&) {
        Select(page, "Host");
        EXPECT_EQ(page.m_general.m_typeList.GetCurSel(), 4); // String
        page.m_general.SetDlgItemText(IDC_PROPERTY_DESCRIPTION, "The server");
        // The start index -1 makes the search begin at the top of the list.
        page.m_general.m_typeList.SelectString(-1, "URL");
        page.m_value.SetDlgItemText(IDC_MAX_STRING_LENGTH, "");
        bPicture = SavePicture(page, "connwright-template-general");
        page.m_tabWnd.ActivateTab(1);
        // The second picture is taken only if the first one succeeded, so the one flag stands for
        // both.
        bPicture = bPicture && SavePicture(page, "connwright-template-properties");
        Select(page, "Port");
        // Looks Host up in the wizard's own list instead of the page, so the check is on the
        // applied data and not on what a control still shows.
        QvProperty* pHost = QvProperty::FindPropertyInList(wizard.m_properties, "Host");
        strDescription = pHost->GetDescription();
        nType = pHost->GetType();
        nMaxLength = pHost->GetMaxStringLength();
    });
    EXPECT_STREQ(strDescription, "The server");
    EXPECT_EQ(nType, srvlink2::QV_TYPE_URL);
    // An emptied length field is stored as -1, the value that stands for no limit.
    EXPECT_EQ(nMaxLength, -1);
    EXPECT_TRUE(bPicture);
}

// Goes through the three pages to Finish and then checks the result from the file on disk, not
// from the wizard's memory. The base's four top-level properties must come through, with Level
// behind them.
TEST_F(PropertyPageTest, TheWizardFromABaseTemplateWritesATemplateTheReaderAndTheNewConnectorDialogTake)
{
    bool bDependencePicture = false;
    RunWizard("Base",
              [&](CAppTemplateWizard& wizard, CAppTemplatePage& page, CAppTemplateDependencePage& dependencies) {
                  // A new property with two values, the first the default.
                  Select(page, nullptr);
                  NewProperty(page, "Level");
                  // Cell (0, 0) is the corner of the two headers, from where a value can be
                  // appended. The command cell has to be set before OnAddValue, as a click in the
                  // grid would do.
                  page.m_value.m_valueGrid.SetCommandCell(0, 0);
                  m_script.NextDialog().SetText(IDC_VALUE_TEXT, "low").Press(IDOK);
                  page.m_value.m_valueGrid.OnAddValue();
                  m_script.NextDialog().SetText(IDC_VALUE_TEXT, "high").Press(IDOK);
                  page.m_value.m_valueGrid.OnAddValue();
                  // Ticks the default column of row 1, which holds "low". Setting the cell does
                  // not tell the grid of a user's change, so OnModifyCell has to follow.
                  page.m_value.m_valueGrid.SetValueRange(CGridRange(1, 2), "1");
                  page.m_value.m_valueGrid.OnModifyCell(1, 2);
                  page.m_tabWnd.ActivateTab(1);
                  SavePicture(page, "connwright-template-values");
                  // SendMessage returns after the wizard has handled the button, so the active
                  // page can be checked straight away.
                  wizard.SendMessage(WM_COMMAND, MAKEWPARAM(ID_WIZNEXT, BN_CLICKED), 0);
                  ASSERT_EQ(wizard.GetActivePage(), &dependencies);

                  // Level == high: Host takes "big", read-only.
                  dependencies.m_conditionProperties.SelectString(-1, "Level");
                  dependencies.OnConditionPropertyChanged();
                  dependencies.m_conditionValues.SelectString(-1, "high");
                  dependencies.OnConditionValueChosen();
                  dependencies.m_pPropertyTree->SelectItem(FindItem(*dependencies.m_pPropertyTree, TVI_ROOT, "Host"));
                  dependencies.OnAdd();
                  // Row 1 is the dependant that OnAdd has just added. Each cell is set first and
                  // then reported with its own column, because the handler is told which cell
                  // changed.
                  dependencies.m_dependants.SetValueRange(CGridRange(1, CDependantsGrid::kValueCol), "big");
                  dependencies.OnDependantCellEdited(1, CDependantsGrid::kValueCol);
                  dependencies.m_dependants.SetValueRange(CGridRange(1, CDependantsGrid::kReadOnlyCol), "true");
                  dependencies.OnDependantCellEdited(1, CDependantsGrid::kReadOnlyCol);
                  bDependencePicture = SavePicture(dependencies, "connwright-template-dependencies-new");
                  wizard.SendMessage(WM_COMMAND, MAKEWPARAM(ID_WIZFINISH, BN_CLICKED), 0);
              });
    EXPECT_EQ(m_nResult, ID_WIZFINISH);
    EXPECT_TRUE(m_script.GetBoxes().empty());
    EXPECT_TRUE(bDependencePicture);

    QvPropertyList reread;
    // The template is written under the bare name from the name page, without an extension. If it
    // cannot be loaded the test stops here, as everything below reads from this list.
    ASSERT_TRUE(QvProperty::LoadAppTemplateFile((AppFolder() + "/NewApp").c_str(), reread));
    EXPECT_EQ(ListText(reread), "Host,Mode,Port,Credentials(User,Secret),Level");
    QvProperty* pLevel = QvProperty::FindPropertyInList(reread, "Level");
    ASSERT_NE(pLevel, nullptr);
    // The size is asserted before the elements are indexed, so a short array ends the test instead
    // of being read past its end.
    ASSERT_EQ(pLevel->GetPossibleValues().GetSize(), 2);
    EXPECT_STREQ(pLevel->GetPossibleValues()[0].GetValue(), "low");
    EXPECT_STREQ(pLevel->GetPossibleValues()[1].GetValue(), "high");
    ASSERT_EQ(pLevel->GetDefaultValues().GetSize(), 1);
    EXPECT_STREQ(pLevel->GetDefaultValues()[0].GetValue(), "low");
    // The number of multiple values follows the number of ticked defaults: one tick, so 1.
    EXPECT_EQ(pLevel->GetNumOfMultiValues(), 1);
    // The dependency can be followed from both sides: Level lists Host among its dependants, and
    // Host carries the condition with Level's value "high", its own new value "big" and the
    // read-only mark.
    ASSERT_EQ(pLevel->GetDependants().GetCount(), 1);
    QvProperty* pHost = pLevel->GetDependants().GetHead();
    EXPECT_STREQ(pHost->GetName(), "Host");
    ASSERT_EQ(pHost->GetConditions().GetCount(), 1);
    const QvProperty::QvDependency* pRule = pHost->GetConditions().GetHead();
    EXPECT_EQ(pRule->m_operator, srvlink2::QV_OP_EQ);
    EXPECT_STREQ(pRule->m_strConditionValue, "high");
    EXPECT_STREQ(pRule->m_strValue, "big");
    EXPECT_EQ(pRule->m_nReadOnly, 1);
    // The base's own rule is kept.
    QvProperty* pMode = QvProperty::FindPropertyInList(reread, "Mode");
    ASSERT_NE(pMode, nullptr);
    ASSERT_EQ(pMode->GetDependants().GetCount(), 1);
    EXPECT_STREQ(pMode->GetDependants().GetHead()->GetConditions().GetHead()->m_strValue, "8080");
    // The list holds plain pointers, so its properties are freed explicitly. The pointers taken
    // from it above must not be used after this line.
    QvProperty::DeleteProperties(reread);

    EXPECT_EQ(OfferedTemplates(), (std::vector<std::string>{"Base.xml", "NewApp", "None", "Orders.xml"}));
}

// Leaves two changes in the wizard's list, a new description and a new property, and expects both
// to be gone after Back and Next.
TEST_F(PropertyPageTest, BackAndNextAgainStartFromAFreshLoadOfTheBase)
{
    std::string tree;
    CString strDescription;
    RunWizard("Base", [&](CAppTemplateWizard& wizard, CAppTemplatePage& page, CAppTemplateDependencePage&) {
        Select(page, "Host");
        page.m_general.SetDlgItemText(IDC_PROPERTY_DESCRIPTION, "changed");
        // Clearing the selection applies the changed description to Host. The list really holds it
        // when Back is pressed, so the later check proves a new load and not just an edit that was
        // never applied.
        Select(page, nullptr);
        NewProperty(page, "Extra");
        wizard.SendMessage(WM_COMMAND, MAKEWPARAM(ID_WIZBACK, BN_CLICKED), 0);
        wizard.SendMessage(WM_COMMAND, MAKEWPARAM(ID_WIZNEXT, BN_CLICKED), 0);
        ASSERT_EQ(wizard.GetActivePage(), &page);
        tree = TreeText(*page.m_pTree, TVI_ROOT);
        // Nothing is shown, so nothing of the old list is applied anywhere.
        EXPECT_EQ(page.m_general.m_pProperty, nullptr);
        EXPECT_EQ(page.m_value.m_pProperty, nullptr);
        // Selecting Host fills the tabs again. Text left over from before Back would show up as
        // "changed" in the description read next.
        Select(page, "Host");
        strDescription = QvProperty::FindPropertyInList(wizard.m_properties, "Host")->GetDescription();
    });
    EXPECT_EQ(tree, "Host,Mode,Port,Credentials(User,Secret)");
    EXPECT_STREQ(strDescription, "Host name of the application");
}

// The name page has already taken "NewApp" when Cancel comes, so this also shows that giving a
// name creates no file. The ended state and the emptied list are checked inside the action, while
// the wizard object still exists.
TEST_F(PropertyPageTest, CancelEndsTheWizardOnceAndLeavesNoFile)
{
    RunWizard("Base", [&](CAppTemplateWizard& wizard, CAppTemplatePage&, CAppTemplateDependencePage&) {
        wizard.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        EXPECT_TRUE(wizard.HasEnded());
        EXPECT_TRUE(wizard.m_properties.IsEmpty());
    });
    EXPECT_EQ(m_nResult, IDCANCEL);
    EXPECT_FALSE(std::filesystem::exists(AppFolder() + "/NewApp"));
}

} // namespace

namespace {

using connwrightwizardtest::WizardTest;

class ModelessWizardTest : public WizardTest {};

TEST_F(ModelessWizardTest, TheMainFramesWizardStartsOnTheNamePageAndEndsOnCancel)
{
    // No modal loop runs here, so no script step is needed. The caller owns the wizard that the
    // function returns, and it has no parent window.
    CAppTemplateWizard* pWizard = connwright::CreateAppTemplateWizard(nullptr);
    ASSERT_NE(pWizard, nullptr);
    EXPECT_TRUE(pWizard->IsWizard());
    EXPECT_EQ(pWizard->GetPageCount(), 3);
    EXPECT_EQ(pWizard->GetActiveIndex(), 0);
    // The pages were created inside the function and the test has no object to compare with, so
    // the active page is recognised by its type.
    EXPECT_NE(dynamic_cast<CAppTemplateNamePage*>(pWizard->GetActivePage()), nullptr);
    EXPECT_TRUE(SavePicture(*pWizard, "connwright-template-wizard"));
    pWizard->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_TRUE(pWizard->HasEnded());
    // Cancel marks the modeless wizard as ended but leaves window and object to the caller: first
    // the window is destroyed, then the object deleted.
    pWizard->DestroyWindow();
    delete pWizard;
}

} // namespace
