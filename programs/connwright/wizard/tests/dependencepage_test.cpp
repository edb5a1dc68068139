// The template wizard's dependencies page over the fixture's base template:
// the rules read from it, rules added, changed and removed and committed
// when the condition changes, the cell checks, and Finish, whose file the
// template reader reads back with the same rules; the new connector dialog
// then lists the new template.
#include "wizardtest_p.h"

#include <connwrightwizard/cappptemplatedependencepage.h>
#include <connwrightwizard/cappptemplatewizard.h>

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
using connwright::CAppTemplateWizard;
using connwright::CDependantsGrid;
using srvlink2::QvProperty;
using srvlink2::QvPropertyList;

// A property's rules as "dependant:OP cond=value ro" items, sub-dependants
// in brackets.
std::string RuleText(QvProperty* pDependant)
{
    // A dependant without conditions gives its bare name, so a leftover one would still show up in
    // a comparison.
    std::string text = pDependant->GetName().GetString();
    for (POSITION pos = pDependant->GetConditions().GetHeadPosition(); pos != nullptr;) {
        const QvProperty::QvDependency* pEntry = pDependant->GetConditions().GetNext(pos);
        // The condition value stands before the equals sign and the value taken after it: EQ,
        // "high", "big" and read-only give ":EQ high=big ro". An empty value leaves nothing after
        // the sign, as in ":EQ high=".
        text += std::string(":") + QvProperty::GetQvOpString(pEntry->m_operator).GetString() + " " +
                pEntry->m_strConditionValue.GetString() + "=" + pEntry->m_strValue.GetString() +
                (pEntry->m_nReadOnly ? " ro" : "");
    }
    if (!pDependant->GetChildren().IsEmpty()) {
        text += "[";
        bool bFirst = true;
        for (POSITION pos = pDependant->GetChildren().GetHeadPosition(); pos != nullptr;) {
            // Sub-dependants are written by the same function, so deeper levels nest their
            // brackets. The comma is put before every item but the first.
            text += (bFirst ? "" : ",") + RuleText(pDependant->GetChildren().GetNext(pos));
            bFirst = false;
        }
        text += "]";
    }
    return text;
}

std::vector<std::string> Rules(QvProperty* pProperty)
{
    std::vector<std::string> rules;
    // A property that was not found gives the same empty list as one without rules.
    if (pProperty == nullptr)
        return rules;
    for (POSITION pos = pProperty->GetDependants().GetHeadPosition(); pos != nullptr;)
        rules.push_back(RuleText(pProperty->GetDependants().GetNext(pos)));
    return rules;
}

// Drives the page by setting its controls and calling its handlers directly. The wizard and its
// pages exist only while RunWizard runs, so a test copies what it wants to check into its own
// variables from within the action.
class DependencePageTest : public WizardTest {
protected:
    // Runs the wizard: the name page names the new template and starts from
    // the base; the action works on the dependencies page.
    void RunWizard(const char* pszBase,
                   const std::function<void(CAppTemplateWizard&, CAppTemplateDependencePage&)>& action)
    {
        CAppTemplateWizard wizard;
        CAppTemplateNamePage namePage;
        CAppTemplateDependencePage page;
        wizard.AddPage(&namePage);
        wizard.AddPage(&page);
        // The script must be queued before DoModal, which does not return until the wizard ends;
        // the action runs inside that call.
        m_script.NextDialog().Do([&](CWnd&) {
            NameNewTemplate(wizard, namePage, pszBase);
            // A failed assertion here leaves just this lambda, so the action is not run on a page
            // that is not active.
            ASSERT_EQ(wizard.GetActivePage(), &page);
            action(wizard, page);
        });
        m_nResult = wizard.DoModal();
    }
    static void ChooseCondition(CAppTemplateDependencePage& page, const char* pszProperty, const char* pszValue)
    {
        // Selecting in a combo box from code sends no change notification, so the handler is
        // called by hand, here and for the value below. The search starts at the top and matches
        // by prefix.
        page.m_conditionProperties.SelectString(-1, pszProperty);
        page.OnConditionPropertyChanged();
        // Null is for a property without a list of values, whose condition value is typed by the
        // test instead.
        if (pszValue != nullptr) {
            page.m_conditionValues.SelectString(-1, pszValue);
            page.OnConditionValueChosen();
        }
    }
    static void SelectInTree(CAppTemplateDependencePage& page, const char* pszName)
    {
        // Walks the top level alone, so a nested name such as User is not found, and a name
        // without a match leaves the selection as it was.
        for (HTREEITEM h = page.m_pPropertyTree->GetRootItem(); h != nullptr;
             h = page.m_pPropertyTree->GetNextSiblingItem(h))
            if (page.m_pPropertyTree->GetItemText(h) == pszName)
                page.m_pPropertyTree->SelectItem(h);
    }
    static std::vector<std::string> GridRows(CDependantsGrid& grid)
    {
        std::vector<std::string> rows;
        // Data rows start at 1. The level becomes leading dashes, so User below Credentials with
        // the value "admin" reads "-User|admin|false".
        for (ROWCOL nRow = 1; nRow <= grid.GetRowCount(); ++nRow)
            rows.push_back(std::string(grid.GetRow(nRow).nLevel, '-') + grid.GetRow(nRow).strName.GetString() + "|" +
                           grid.CellText(nRow, 2).GetString() + "|" + grid.CellText(nRow, 3).GetString());
        return rows;
    }
    static void Edit(CAppTemplateDependencePage& page, ROWCOL nRow, ROWCOL nCol, const char* pszText)
    {
        // Setting the cell does not run the page's checks; the handler does, and it may replace
        // the text just written.
        page.m_dependants.SetValueRange(CGridRange(nRow, nCol), pszText);
        page.OnDependantCellEdited(nRow, nCol);
    }
    static QvProperty* Find(QvPropertyList& list, const char* pszName)
    {
        return QvProperty::FindPropertyInList(list, pszName);
    }

    INT_PTR m_nResult = 0;
};

TEST(WizardOperators, OnlyTheSixTextsGiveAnOperator)
{
    // The last two texts are no operators: a single equals sign is not taken for "==", and an
    // unknown word gives an empty code. EXPECT_STREQ would not accept null in place of the empty
    // text.
    const std::pair<const char*, const char*> cases[] = {{"==", "EQ"}, {"!=", "NE"}, {"<", "LT"}, {">", "GT"},
                                                         {">=", "GE"}, {"<=", "LE"}, {"=", ""},   {"contains", ""}};
    for (const auto& [text, code] : cases)
        EXPECT_STREQ(CAppTemplateDependencePage::OperatorCode(text), code) << text;
}

TEST_F(DependencePageTest, ShowsTheRulesOfTheBaseTemplate)
{
    std::vector<std::string> rows;
    std::vector<std::string> conditionNames;
    bool bListShown = false;
    bool bPicture = false;
    RunWizard("Base", [&](CAppTemplateWizard&, CAppTemplateDependencePage& page) {
        for (int i = 0; i < page.m_conditionProperties.GetCount(); ++i) {
            CString text;
            page.m_conditionProperties.GetLBText(i, text);
            conditionNames.emplace_back(text.GetString());
        }
        ChooseCondition(page, "Mode", "fast");
        // Mode has a fixed set of values, so the list must be shown for choosing one.
        bListShown = page.m_conditionValues.IsWindowVisible() != 0;
        rows = GridRows(page.m_dependants);
        bPicture = SavePicture(page, "connwright-template-dependencies");
    });
    // Conditions are offered from the top level: User and Secret, which stand below Credentials,
    // are missing.
    EXPECT_EQ(conditionNames, (std::vector<std::string>{"Host", "Mode", "Port", "Credentials"}));
    EXPECT_TRUE(bListShown);
    // The base's rule that Port takes 8080 read-only when Mode is fast fills one row.
    EXPECT_EQ(rows, std::vector<std::string>{"Port|8080|true"});
    EXPECT_TRUE(bPicture);
}

TEST_F(DependencePageTest, AnEqRuleAddedIsWrittenAndReadBackAndTheTemplateIsOffered)
{
    std::vector<std::string> boxes;
    std::vector<std::string> rulesBeforeFinish;
    RunWizard("Base", [&](CAppTemplateWizard& wizard, CAppTemplateDependencePage& page) {
        // A property with values and a default, as the property list page leaves it.
        auto* pLevel = new QvProperty("Level", "", srvlink2::QV_TYPE_STRING, "agent restart", srvlink2::QV_STATE_NEW);
        // One value object serves three additions: "low" goes into both lists, then "high" into
        // the possible values alone. The file read back must therefore hold two possible values
        // and the default "low".
        srvlink2::QvPropertyValue value;
        value.SetValue("low");
        pLevel->GetPossibleValues().Add(value);
        pLevel->GetDefaultValues().Add(value);
        value.SetValue("high");
        pLevel->GetPossibleValues().Add(value);
        wizard.m_properties.AddTail(pLevel);
        // The page was active before Level existed, so it is activated again to take the new
        // property into its lists.
        page.OnSetActive();

        // Level == high: Host takes "big" read-only and User (below
        // Credentials) takes "admin".
        ChooseCondition(page, "Level", "high");
        SelectInTree(page, "Host");
        page.OnAdd();
        SelectInTree(page, "Credentials");
        page.OnAdd();
        Edit(page, 1, CDependantsGrid::kValueCol, "big");
        Edit(page, 1, CDependantsGrid::kReadOnlyCol, "true");
        // Adding Credentials brings its children along as rows of their own: Host is row 1,
        // Credentials 2, User 3 and Secret 4. The edit that follows relies on this numbering.
        EXPECT_EQ(GridRows(page.m_dependants),
                  (std::vector<std::string>{"Host|big|true", "Credentials||", "-User||", "-Secret||"}));
        Edit(page, 3, CDependantsGrid::kValueCol, "admin");
        // The condition itself cannot be its own dependant.
        SelectInTree(page, "Level");
        page.OnAdd();
        // Copied at this point so that the list holds the messages up to the refused addition and
        // none from the steps after it.
        for (const MessageBoxRequest& box : m_script.GetBoxes())
            boxes.emplace_back(box.text.GetString());
        // Choosing the other value commits the rule shown.
        page.m_conditionValues.SelectString(-1, "low");
        page.OnConditionValueChosen();
        // No rule exists for "low", so the grid must be empty; rows left over from "high" would
        // mean the rule was carried to the wrong value.
        EXPECT_TRUE(GridRows(page.m_dependants).empty());
        page.m_conditionValues.SelectString(-1, "high");
        page.OnConditionValueChosen();
        // The rows now come from the committed rule. User's read-only cell was never edited, yet
        // it reads "false" beside its value, while Credentials and Secret, which have no value,
        // keep both cells blank.
        EXPECT_EQ(GridRows(page.m_dependants),
                  (std::vector<std::string>{"Host|big|true", "Credentials||", "-User|admin|false", "-Secret||"}));
        // Read before Finish, because a successful Finish leaves the wizard's property list empty.
        rulesBeforeFinish = Rules(Find(wizard.m_properties, "Level"));
        // SendMessage returns after the command has been handled, so the wizard's state can be
        // checked on the next line.
        wizard.SendMessage(WM_COMMAND, MAKEWPARAM(ID_WIZFINISH, BN_CLICKED), 0);
        EXPECT_TRUE(wizard.HasEnded());
        EXPECT_TRUE(wizard.m_properties.IsEmpty());
    });
    EXPECT_EQ(boxes, std::vector<std::string>{"The property Level cannot depend on itself."});
    EXPECT_EQ(m_nResult, ID_WIZFINISH);
    // Credentials has no value of its own but still carries an entry for the condition, with its
    // children's entries in the brackets. Secret keeps an entry although its value is empty.
    const std::vector<std::string> expected{"Host:EQ high=big ro",
                                            "Credentials:EQ high=[User:EQ high=admin,Secret:EQ high=]"};
    EXPECT_EQ(rulesBeforeFinish, expected);

    // The reader gives the same rules, the base's own rule and the new
    // property's values back.
    QvPropertyList reread;
    // The path has no extension: the template is written under the name just as it was typed.
    ASSERT_TRUE(QvProperty::LoadAppTemplateFile((AppFolder() + "/NewApp").c_str(), reread));
    EXPECT_EQ(Rules(Find(reread, "Level")), expected);
    // Adding rules to Level must not disturb the rule that came with the base.
    EXPECT_EQ(Rules(Find(reread, "Mode")), std::vector<std::string>{"Port:EQ fast=8080 ro"});
    QvProperty* pLevel = Find(reread, "Level");
    // The lookup gives null for a missing name, so the test stops here before using the pointer.
    ASSERT_NE(pLevel, nullptr);
    ASSERT_EQ(pLevel->GetPossibleValues().GetSize(), 2);
    ASSERT_EQ(pLevel->GetDefaultValues().GetSize(), 1);
    EXPECT_STREQ(pLevel->GetDefaultValues()[0].GetValue(), "low");
    // Frees the properties loaded above; pLevel points into this list and must not be used from
    // here on.
    QvProperty::DeleteProperties(reread);

    // The new connector dialog offers it.
    EXPECT_EQ(OfferedTemplates(), (std::vector<std::string>{"Base.xml", "NewApp", "None", "Orders.xml"}));
}

TEST_F(DependencePageTest, CommittingAnEmptyRuleRemovesItsEntries)
{
    std::vector<std::string> rules;
    RunWizard("Base", [&](CAppTemplateWizard& wizard, CAppTemplateDependencePage& page) {
        ChooseCondition(page, "Mode", "fast");
        // Clears the rows shown. The stored rule goes when the condition value changes, which is
        // what commits the grid.
        page.OnRemoveAll();
        page.m_conditionValues.SelectString(-1, "slow");
        page.OnConditionValueChosen();
        rules = Rules(Find(wizard.m_properties, "Mode"));
    });
    // Empty also means that Port itself is gone from the dependants, since one left without
    // conditions would still be listed by name.
    EXPECT_TRUE(rules.empty());
}

TEST_F(DependencePageTest, TypedConditionIsCommittedUnderThePreviousOperator)
{
    std::vector<std::string> rules;
    RunWizard("Base", [&](CAppTemplateWizard& wizard, CAppTemplateDependencePage& page) {
        // Host has no valid values: its condition value is typed.
        ChooseCondition(page, "Host", nullptr);
        // The text field takes the place of the value list for such a property.
        EXPECT_TRUE(page.GetDlgItem(IDC_CONDITION_VALUE_TEXT)->IsWindowVisible());
        page.SetDlgItemText(IDC_CONDITION_VALUE_TEXT, "db1");
        SelectInTree(page, "Port");
        page.OnAdd();
        Edit(page, 1, CDependantsGrid::kValueCol, "7");
        page.m_operators.SetCurSel(1); // "!="
        // The combo box already shows "!=" when the handler runs, so the page has to commit under
        // the operator it remembers. Reading the box at this point would store the rule as NE.
        page.OnOperatorChanged();
        rules = Rules(Find(wizard.m_properties, "Host"));
    });
    EXPECT_EQ(rules, std::vector<std::string>{"Port:EQ db1=7"});
}

TEST_F(DependencePageTest, CellChecksOfValueAndReadOnly)
{
    std::vector<std::string> rows;
    RunWizard("Base", [&](CAppTemplateWizard&, CAppTemplateDependencePage& page) {
        ChooseCondition(page, "Mode", "slow");
        SelectInTree(page, "Port");
        page.OnAdd();
        // Port's first valid value is the range 1 to 10 with the value 5.
        Edit(page, 1, CDependantsGrid::kValueCol, "11");
        // 11 lies outside 1 to 10, so the range's own value 5 replaces it and the read-only cell
        // stays blank.
        rows.push_back(GridRows(page.m_dependants)[0]);
        Edit(page, 1, CDependantsGrid::kValueCol, "7");
        Edit(page, 1, CDependantsGrid::kReadOnlyCol, "TRUE");
        // 7 is within the range, and "TRUE" is accepted in capitals and kept as typed; neither
        // shows a message.
        rows.push_back(GridRows(page.m_dependants)[0]);
        // The answer has to be queued before the edit, because the question is asked inside the
        // edit handler.
        m_script.Answer(IDNO);
        Edit(page, 1, CDependantsGrid::kReadOnlyCol, "maybe");
        // "maybe" is neither true nor false, so the page asks, and the answer No turns the cell
        // into "false".
        rows.push_back(GridRows(page.m_dependants)[0]);
    });
    EXPECT_EQ(rows, (std::vector<std::string>{"Port|5|", "Port|7|TRUE", "Port|7|false"}));
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"The value must lie between 1 and 10. The value 5 is taken.",
                                                    Text(IDS_READ_ONLY_QUESTION)}));
}

TEST_F(DependencePageTest, TemplateTextsInMessagesAreShownAsTheyStand)
{
    RunWizard("Base", [&](CAppTemplateWizard& wizard, CAppTemplateDependencePage& page) {
        // A range whose texts hold format directives, as a file could.
        QvProperty* pPort = Find(wizard.m_properties, "Port");
        ASSERT_NE(pPort, nullptr);
        // Just the range's value changes; its bounds stay 1 and 10. The value 99 is therefore
        // refused and this text is taken, both into the cell and into the message.
        pPort->GetPossibleValues()[0].SetValue("%s%n%x");
        ChooseCondition(page, "Mode", "slow");
        SelectInTree(page, "Port");
        page.OnAdd();
        Edit(page, 1, CDependantsGrid::kValueCol, "99");
        EXPECT_STREQ(page.m_dependants.CellText(1, CDependantsGrid::kValueCol), "%s%n%x");
    });
    // The text must reach the message as an argument. Used as part of the format, "%s" would read
    // and "%n" would write through arguments that were never passed.
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"The value must lie between 1 and 10. The value %s%n%x is taken."});
}

TEST_F(DependencePageTest, FinishWithoutPropertiesFailsAndTheWizardStays)
{
    // Starts as true so that the test fails if the action never runs.
    bool bEnded = true;
    // Starting from "None" leaves the wizard without properties, so there is nothing to write.
    RunWizard("None", [&](CAppTemplateWizard& wizard, CAppTemplateDependencePage&) {
        wizard.SendMessage(WM_COMMAND, MAKEWPARAM(ID_WIZFINISH, BN_CLICKED), 0);
        bEnded = wizard.HasEnded();
    });
    EXPECT_FALSE(bEnded);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"The template NewApp could not be written."});
    // The failed Finish must not leave an empty or partial file behind.
    EXPECT_FALSE(std::filesystem::exists(AppFolder() + "/NewApp"));
}

} // namespace
