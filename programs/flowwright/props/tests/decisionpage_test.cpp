// The decision page in the node-property dialog on a diagram window: the
// branches of the fixture's decision in the grid, edited with mouse and
// keys, stored with the default branch's condition; the one default row;
// the save question when the selection moves on; the grid's context menu
// with the condition editor, and the editor's conditions and refusals.
#include "propstest_p.h"

#include <flowwrightdiagram/cflowwrightdoc.h>
#include <flowwrightdiagram/cflowwrightview.h>
#include <flowwrightmodel/cztlinks.h>
#include <flowwrightmodel/cztsymdecision.h>
#include <flowwrightmodel/czttemplatedom.h>
#include <flowwrightmodel/guirecords.h>
#include <flowwrightmodel/iztcomponent.h>
#include <flowwrightprops/ccomppropdecision.h>
#include <flowwrightprops/ccomppropsheet.h>
#include <flowwrightprops/cdlgnodeproperty.h>

#include "flowwrightpropsres.h"

#include <afx/ccombobox.h>
#include <afx/cmodalscript.h>
#include <afx/cstringarray.h>
#include <afx/winmsg.h>
#include <diagramkit/odcontroller.h>
#include <gridkit/cgridrange.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace flowwright;
using namespace flowwrighttest;

namespace decisionpagetest {
namespace {

// Selects the component in its diagram as a click does; the view shows it
// in the node-property dialog.
void SelectInDiagram(CFlowwrightDoc* pDoc, CODComponent* pComp)
{
    CODController* pController = DiagramWindows::ControllerOf(pDoc);
    pController->ClearSelection();
    pController->Select(pComp);
    DiagramWindows::ViewOf(pDoc)->SendMessage(CFlowwrightView::kRefreshNodePropertyMessage);
    DiagramWindows::Pump();
}

std::string Text(const CString& str)
{
    return str.GetString();
}

// A branch as "type:condition:label:comment".
std::string Branch(const CDecisionBranchInfo& branch)
{
    return std::to_string(branch.m_nType) + ":" + Text(branch.m_strCondition) + ":" + Text(branch.m_strLabel) + ":" +
           Text(branch.m_strComment);
}

// The fixture's template with variables of its own and of its scenario
// Order (one variable's type and object type are two of the editor's
// types).
std::string TemplateWithVariables()
{
    auto variable = [](const char* pszType, const char* pszObjectType, const char* pszName) {
        return std::string("<GUIVariable><VarType>") + pszType + "</VarType><ObjectType>" + pszObjectType +
               "</ObjectType><VarName>" + pszName + "</VarName></GUIVariable>";
    };
    std::string text = ReadFixture("diagram.ztt");
    const std::string root = "<CollabTemplate Name=\"Orders\">";
    const std::string scenario = "DiagramRefGUI=\"GUI__Order\">";
    const size_t nRoot = text.find(root);
    const size_t nScenario = text.find(scenario);
    if (nRoot == std::string::npos || nScenario == std::string::npos)
        return text;
    text.insert(nScenario + scenario.size(),
                "<GUIDefinition><GUIVariables>" + variable("long", "", "total") + "</GUIVariables></GUIDefinition>");
    text.insert(nRoot + root.size(), "<GUITemplateDefinition><GUIVariables>" + variable("int", "", "count") +
                                         variable("STRING", "", "name") + variable("int", "String", "both") +
                                         variable("boolean", "", "flag") + variable("Order", "", "order") +
                                         "</GUIVariables></GUITemplateDefinition>");
    return text;
}

// The decision window: the fixture's diagram with its decision shown in
// the node-property dialog.
class DecisionPage : public testing::Test {
protected:
    void SetUp() override
    {
        m_pDoc = m_windows.Open("templates\\Order");
        ASSERT_NE(m_pDoc, nullptr);
        m_pDecisionComp = FirstOfKind(m_pDoc, kKindDecision);
        ASSERT_NE(m_pDecisionComp, nullptr);
        m_pDecision = dynamic_cast<CZTSymDecision*>(m_pDecisionComp);
        Dialog().ShowComponent(nullptr, true, false, DiagramWindows::ControllerOf(m_pDoc));
        SelectInDiagram(m_pDoc, m_pDecisionComp);
        ASSERT_EQ(Dialog().GetActivePagePosition(), kPageDecision);
        m_pPage = dynamic_cast<CCompPropPageDecision*>(Dialog().GetSheet()->GetCompPage(kPageDecision));
        ASSERT_NE(m_pPage, nullptr);
    }

    CDlgNodeProperty& Dialog() { return *m_windows.pNodeProperty; }
    CDecisionGrid& Grid() { return m_pPage->GetGrid(); }
    QTableView* Table() { return static_cast<QTableView*>(Grid().GetGridWidget()); }
    // The row's four cells joined by "|".
    std::string Row(ROWCOL nRow)
    {
        std::string row;
        for (ROWCOL nCol = 1; nCol <= 4; ++nCol)
            row += (nCol > 1 ? "|" : "") + Text(Grid().CGridCore::GetValueRowCol(nRow, nCol));
        return row;
    }
    QPoint CellCentre(ROWCOL nRow, ROWCOL nCol)
    {
        return Table()
            ->visualRect(Table()->model()->index(static_cast<int>(nRow - 1), static_cast<int>(nCol - 1)))
            .center();
    }
    void ClickCell(ROWCOL nRow, ROWCOL nCol, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(Table()->viewport(), button, Qt::NoModifier, CellCentre(nRow, nCol));
        DiagramWindows::Pump(5);
    }
    // Types into a text cell as the user does: a click, the keys, Return.
    void TypeIntoCell(ROWCOL nRow, ROWCOL nCol, const QString& text)
    {
        if (!Grid().IsCurrentCell(nRow, nCol))
            ClickCell(nRow, nCol);
        QTest::keyClick(Table(), text.at(0).toLatin1());
        auto* pEdit = Table()->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(pEdit, nullptr);
        QTest::keyClicks(pEdit, text.mid(1));
        QTest::keyClick(pEdit, Qt::Key_Return);
        DiagramWindows::Pump(5);
    }
    // Opens the drop-down of the cell with a double click.
    QComboBox* OpenCombo(ROWCOL nRow, ROWCOL nCol)
    {
        ClickCell(nRow, nCol);
        QTest::mouseDClick(Table()->viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(nRow, nCol));
        DiagramWindows::Pump(5);
        return Table()->viewport()->findChild<QComboBox*>();
    }
    // Chooses a branch type with the arrow keys and Return.
    void ChooseType(ROWCOL nRow, const char* pszType)
    {
        QComboBox* pCombo = OpenCombo(nRow, CDecisionGrid::kTypeCol);
        ASSERT_NE(pCombo, nullptr);
        const int nTarget = pCombo->findText(pszType);
        ASSERT_GE(nTarget, 0) << pszType;
        for (int i = 0; i < 8 && pCombo->currentIndex() != nTarget; ++i)
            QTest::keyClick(pCombo, pCombo->currentIndex() < nTarget ? Qt::Key_Down : Qt::Key_Up);
        QTest::keyClick(pCombo, Qt::Key_Return);
        DiagramWindows::Pump(5);
    }
    // The items of the type list of the row once it opens, "@" the item
    // highlighted.
    std::string TypeList(ROWCOL nRow)
    {
        QComboBox* pCombo = OpenCombo(nRow, CDecisionGrid::kTypeCol);
        if (pCombo == nullptr)
            return "(no editor)";
        pCombo->showPopup();
        std::string items;
        for (int i = 0; i < pCombo->count(); ++i)
            items += (i > 0 ? "," : "") + pCombo->itemText(i).toStdString();
        items += " @" + std::to_string(pCombo->view()->currentIndex().row());
        pCombo->hidePopup();
        Grid().CancelEditing();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return items;
    }

    DiagramWindows m_windows{TemplateWithVariables()};
    CFlowwrightDoc* m_pDoc = nullptr;
    CODComponent* m_pDecisionComp = nullptr;
    CZTSymDecision* m_pDecision = nullptr;
    CCompPropPageDecision* m_pPage = nullptr;
};

TEST_F(DecisionPage, TheBranchesEditedInTheGridStoreTheDefaultConditionWhenTheSelectionMoves)
{
    // The fixture's decision as loaded.
    EXPECT_EQ(Row(1), "Normal|x > 1|Big|big");
    EXPECT_EQ(Row(2), "Exception|ServiceCallException|Failed|");
    EXPECT_EQ(Row(3), "|||");
    EXPECT_EQ(Grid().ComposeStyleRowCol(2, 2).GetControl(), CDecisionGrid::kExceptionCombo);
    EXPECT_EQ(Grid().GetRowHeight(1), 33);
    EXPECT_EQ(Grid().GetColWidth(4), 165);
    // The grid fills the page, its left and top offsets the margins.
    CRect page;
    m_pPage->GetClientRect(&page);
    CRect grid;
    Grid().GetWindowRect(&grid);
    m_pPage->ScreenToClient(&grid);
    EXPECT_GT(grid.left, 0);
    EXPECT_EQ(page.right - grid.right, grid.left);
    EXPECT_EQ(page.bottom - grid.bottom, grid.top);

    // Normal "a > 1", Normal "", Normal "b" and Default, by mouse and keys.
    ClickCell(1, 2);
    QTest::keyClick(Table(), Qt::Key_Delete);
    ASSERT_NO_FATAL_FAILURE(TypeIntoCell(1, 2, "a > 1"));
    ASSERT_NO_FATAL_FAILURE(ChooseType(2, "Normal"));
    EXPECT_EQ(Grid().ComposeStyleRowCol(2, 2).GetControl(), GRID_IDS_CTRL_EDIT);
    ClickCell(2, 2);
    QTest::keyClick(Table(), Qt::Key_Delete);
    ASSERT_NO_FATAL_FAILURE(ChooseType(3, "Normal"));
    ASSERT_NO_FATAL_FAILURE(TypeIntoCell(3, 2, "b"));
    ASSERT_NO_FATAL_FAILURE(ChooseType(4, "Default"));
    EXPECT_EQ(Row(1), "Normal|a > 1|Big|big");
    EXPECT_EQ(Row(2), "Normal||Failed|");
    EXPECT_EQ(Row(3), "Normal|b||");
    EXPECT_EQ(Row(4), "Default|||");
    // The default row's condition is grey and takes no typing.
    EXPECT_EQ(Grid().ComposeStyleRowCol(4, 2).GetControl(), GRID_IDS_CTRL_STATIC);
    EXPECT_EQ(Grid().ComposeStyleRowCol(4, 2).GetInterior(), GetSysColor(COLOR_BTNFACE));
    EXPECT_TRUE(SavePicture(Dialog(), "flowwright-decision-page"));
    // Nothing is stored yet.
    EXPECT_EQ(Branch(m_pDecision->m_branches[0]), "1:x > 1:Big:big");

    // Another symbol selected: the question, Yes stores the branches.
    CODComponent* pAction = FirstOfKind(m_pDoc, kKindAction);
    ASSERT_NE(pAction, nullptr);
    {
        CModalScript script;
        script.Answer(IDYES);
        SelectInDiagram(m_pDoc, pAction);
        ASSERT_EQ(script.GetBoxes().size(), 1u);
        EXPECT_EQ(Text(script.GetBoxes()[0].text), Text(PropsText(IDS_NODE_SAVE_ASK, {m_pDecision->GetName()})));
    }
    EXPECT_EQ(Dialog().GetComponent(), pAction);
    EXPECT_EQ(Branch(m_pDecision->m_branches[0]), "1:a > 1:Big:big");
    EXPECT_EQ(Branch(m_pDecision->m_branches[1]), "1::Failed:");
    EXPECT_EQ(Branch(m_pDecision->m_branches[2]), "1:b::");
    EXPECT_EQ(Branch(m_pDecision->m_branches[3]), "3:!(a > 1) && !(b)::");
    EXPECT_EQ(Branch(m_pDecision->m_branches[4]), "0:::");
    EXPECT_TRUE(m_pDoc->IsModified());
    // The link of the former exception branch is a normal transition now.
    auto* pLink = dynamic_cast<CZTLinkTransition*>(WithUID(m_pDoc, 6));
    ASSERT_NE(pLink, nullptr);
    EXPECT_TRUE(pLink->m_bNormal);
    EXPECT_EQ(Text(pLink->m_strCondition), "");
    auto* pFirst = dynamic_cast<CZTLinkTransition*>(WithUID(m_pDoc, 5));
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(Text(pFirst->m_strCondition), "a > 1");

    // Shown again, the grid shows what was stored; No keeps the decision.
    SelectInDiagram(m_pDoc, m_pDecisionComp);
    EXPECT_EQ(Row(4), "Default|||");
    ASSERT_NO_FATAL_FAILURE(TypeIntoCell(3, 2, "c"));
    {
        CModalScript script;
        script.Answer(IDNO);
        SelectInDiagram(m_pDoc, pAction);
        EXPECT_EQ(script.GetBoxes().size(), 1u);
    }
    EXPECT_EQ(Branch(m_pDecision->m_branches[2]), "1:b::");
    // No edits: no question.
    SelectInDiagram(m_pDoc, m_pDecisionComp);
    {
        CModalScript script;
        SelectInDiagram(m_pDoc, pAction);
        EXPECT_TRUE(script.GetBoxes().empty());
    }
}

TEST_F(DecisionPage, OnlyOneRowOffersDefault)
{
    // Without a default row every row offers it.
    EXPECT_EQ(TypeList(3), ",Normal,Exception,Default @0");
    ASSERT_NO_FATAL_FAILURE(ChooseType(3, "Default"));
    EXPECT_EQ(TypeList(1), ",Normal,Exception @1");
    EXPECT_EQ(TypeList(5), ",Normal,Exception @0");
    // The default row itself keeps it, highlighted.
    EXPECT_EQ(TypeList(3), ",Normal,Exception,Default @3");
    // Once it is another type, every row offers it again.
    ASSERT_NO_FATAL_FAILURE(ChooseType(3, "Normal"));
    EXPECT_EQ(Row(3), "Normal|||");
    EXPECT_EQ(TypeList(1), ",Normal,Exception,Default @1");
    // A decision loaded with a default branch offers it to that row only.
    ASSERT_NO_FATAL_FAILURE(ChooseType(6, "Default"));
    Click(Dialog(), IDC_NODE_APPLY);
    EXPECT_EQ(m_pDecision->m_branches[5].m_nType, CDecisionBranchInfo::kDefault);
    Click(Dialog(), IDC_NODE_RELOAD);
    EXPECT_EQ(TypeList(2), ",Normal,Exception @2");
    EXPECT_EQ(TypeList(6), ",Normal,Exception,Default @3");
}

TEST_F(DecisionPage, AReadOnlyDiagramShowsTheBranchesAsText)
{
    m_pDoc->GetModel().SetDiagramPermission(true);
    Dialog().ShowComponent(m_pDecisionComp, false, false, DiagramWindows::ControllerOf(m_pDoc));
    Click(Dialog(), IDC_NODE_RELOAD);
    EXPECT_TRUE(Grid().IsGridReadOnly());
    EXPECT_EQ(Grid().ComposeStyleRowCol(1, 1).GetControl(), GRID_IDS_CTRL_EDIT);
    EXPECT_EQ(Grid().ComposeStyleRowCol(2, 2).GetControl(), GRID_IDS_CTRL_EDIT);
    ClickCell(1, 2);
    QTest::keyClick(Table(), 'z');
    EXPECT_FALSE(Grid().IsActiveCurrentCell());
    EXPECT_EQ(Row(1), "Normal|x > 1|Big|big");
}

TEST_F(DecisionPage, StoringFollowsTheRowsAsTyped)
{
    struct Case {
        const char* pszName;
        std::vector<std::vector<const char*>> rows; // type, condition, label, comment
        bool bChanged;
        std::vector<std::string> branches; // the first four after storing
        const char* pszReloaded;           // the first row loaded again
    };
    const Case cases[] = {
        {"as loaded",
         {},
         false,
         {"1:x > 1:Big:big", "2:ConsumerException:Failed:", "0:::", "0:::"},
         "Normal|x > 1|Big|big"},
        // Normal conditions are stored untrimmed but enter the default trimmed.
        {"untrimmed",
         {{"Normal", "  a  ", "", ""}, {"Normal", "", "", ""}, {"Default", "", "", ""}},
         true,
         {"1:  a  ::", "1:::", "3:!(a)::", "0:::"},
         "Normal|  a  ||"},
        // Empty normal conditions give an empty default condition.
        {"no conditions",
         {{"Normal", "", "", ""}, {"Default", "", "", ""}},
         true,
         {"1:::", "3:::", "0:::", "0:::"},
         "Normal|||"},
        // A row without a type is not used but keeps its texts; the type
        // is read ignoring case; the last default row is the default.
        {"not used",
         {{"", "kept", "L", "C"}, {"normal", "x", "", ""}, {"Default", "", "", ""}, {"DEFAULT", "", "", ""}},
         true,
         {"0:kept:L:C", "1:x::", "3:::", "3:!(x)::"},
         "||L|C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        CZTSymDecision decision;
        decision.m_branches[0] = {CDecisionBranchInfo::kNormal, "x > 1", "big", "Big", ""};
        decision.m_branches[1] = {CDecisionBranchInfo::kException, "ConsumerException", "", "Failed", ""};
        m_pPage->LoadComponent(false, &decision);
        for (size_t nRow = 0; nRow < c.rows.size(); ++nRow)
            for (size_t nCol = 0; nCol < 4; ++nCol)
                Grid().SetValueRange(CGridRange(static_cast<ROWCOL>(nRow + 1), static_cast<ROWCOL>(nCol + 1)),
                                     c.rows[nRow][nCol]);
        EXPECT_EQ(m_pPage->SaveComponent(&decision, false), c.bChanged);
        EXPECT_EQ(decision.m_branches[0].m_strCondition, CString("x > 1"));
        EXPECT_EQ(m_pPage->SaveComponent(&decision, true), c.bChanged);
        for (size_t i = 0; i < c.branches.size(); ++i)
            EXPECT_EQ(Branch(decision.m_branches[i]), c.branches[i]) << i;
        // Loaded again: a row not used shows its label and comment but no
        // condition.
        m_pPage->LoadComponent(false, &decision);
        EXPECT_EQ(Row(1), c.pszReloaded);
    }
    EXPECT_FALSE(m_pPage->SaveComponent(nullptr, true));
    // Without a decision the rows are emptied.
    m_pPage->LoadComponent(false, nullptr);
    EXPECT_EQ(Row(1), "|||");
    EXPECT_EQ(Grid().GetDecision(), nullptr);
}

TEST(DecisionDefault, TheExampleOfThreeNormalRows)
{
    CStringArray conditions;
    conditions.Add("a > 1");
    conditions.Add("");
    conditions.Add("b");
    EXPECT_EQ(Text(CCompPropPageDecision::DefaultCondition(conditions)), "!(a > 1) && !(b)");
}

TEST(ConditionEditor, BuildsAGuardForEachTypeAndOperator)
{
    struct Case {
        const char* pszType;
        const char* pszVariable;
        const char* pszOperator;
        const char* pszValue;
        const char* pszExpected;
    };
    const Case cases[] = {
        {"String", "name", "startsWith", "\"A\"", "name.startsWith(\"A\")"},
        {"String", "name", "endsWith", "suffix", "name.endsWith(suffix)"},
        // A comparison is an int: the guard asks for equality.
        {"String", "name", "compareTo", "other", "name.compareTo(other) == 0"},
        {"string", "name", "compareToIgnoreCase", "\"x\"", "name.compareToIgnoreCase(\"x\") == 0"},
        {"int", "count", ">=", "10", "count >= 10"},
        {"double", "rate", "<", "0.5", "rate < 0.5"},
        {"boolean", "flag", "!=", "true", "flag != true"},
        {"", "count", ">=", "10", ""},
        {"Order", "o", "==", "null", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pszType) + " " + c.pszOperator);
        EXPECT_EQ(Text(CConditionEditorDlg::BuildCondition(c.pszType, c.pszVariable, c.pszOperator, c.pszValue)),
                  c.pszExpected);
    }
    EXPECT_EQ(Text(CConditionEditorDlg::OperatorsOf("String")), "compareTo\ncompareToIgnoreCase\nstartsWith\nendsWith");
    EXPECT_EQ(Text(CConditionEditorDlg::OperatorsOf("boolean")), "==\n!=");
    EXPECT_EQ(Text(CConditionEditorDlg::OperatorsOf("long")), "==\n!=\n<\n<=\n>\n>=");
    EXPECT_EQ(Text(CConditionEditorDlg::OperatorsOf("Object")), "");
}

// The items of a combo box with their item data, "name=data,...".
std::string ComboItems(CWnd& dlg, int nId)
{
    auto* pCombo = static_cast<CComboBox*>(dlg.GetDlgItem(nId));
    std::string items;
    for (int i = 0; i < pCombo->GetCount(); ++i) {
        CString strItem;
        pCombo->GetLBText(i, strItem);
        items += (i > 0 ? "," : "") + Text(strItem) + "=" + std::to_string(pCombo->GetItemData(i));
    }
    return items;
}

TEST_F(DecisionPage, TheContextMenuOpensTheConditionEditorWithTheVariables)
{
    std::string variables;
    std::string afterInt;
    std::string afterString;
    std::string typeShown;
    {
        CModalScript script;
        script.ChooseMenuItem(ID_DECISION_EDIT_CONDITION);
        script.NextDialog()
            .Do([&](CWnd& dlg) {
                variables = ComboItems(dlg, IDC_CONDITION_VARIABLE);
                EXPECT_TRUE(SavePicture(dlg, "flowwright-condition-editor"));
            })
            .SelectString(IDC_CONDITION_VARIABLE, "count")
            .Do([&](CWnd& dlg) {
                typeShown = ItemText(dlg, IDC_CONDITION_TYPE);
                afterInt = ComboItems(dlg, IDC_CONDITION_OPERATOR);
            })
            .SelectString(IDC_CONDITION_OPERATOR, "<=")
            .SelectString(IDC_CONDITION_VARIABLE, "name")
            .Do([&](CWnd& dlg) { afterString = ComboItems(dlg, IDC_CONDITION_OPERATOR); })
            .SelectString(IDC_CONDITION_OPERATOR, "compareTo")
            .SetText(IDC_CONDITION_VALUE, " other ")
            .Press(IDOK);
        ClickCell(1, 2, Qt::RightButton);
        ASSERT_EQ(script.GetMenus().size(), 1u);
        ASSERT_EQ(script.GetDialogs().size(), 1u);
        EXPECT_EQ(script.GetDialogs()[0].result, IDOK);
    }
    // The template's variables type by type (one of two types listed twice),
    // then the scenario's.
    EXPECT_EQ(variables, "name=0,both=0,flag=1,count=4,both=4,total=5");
    EXPECT_EQ(typeShown, "int");
    EXPECT_EQ(afterInt, "===0,!==0,<=0,<==0,>=0,>==0");
    EXPECT_EQ(afterString, "compareTo=0,compareToIgnoreCase=0,startsWith=0,endsWith=0");
    EXPECT_EQ(Row(1), "Normal|name.compareTo(other) == 0|Big|big");
    EXPECT_TRUE(Dialog().Apply(false));

    // Cancel leaves the cell as it is; an empty result from OK replaces it.
    {
        CModalScript script;
        script.ChooseMenuItem(ID_DECISION_EDIT_CONDITION);
        script.NextDialog().SelectString(IDC_CONDITION_VARIABLE, "flag").Press(IDCANCEL);
        script.ChooseMenuItem(ID_DECISION_EDIT_CONDITION);
        script.NextDialog()
            .SetText(IDC_CONDITION_VARIABLE, "typed")
            .SetText(IDC_CONDITION_OPERATOR, "==")
            .SetText(IDC_CONDITION_VALUE, "1")
            .Press(IDOK);
        ClickCell(1, 2, Qt::RightButton);
        EXPECT_EQ(Row(1), "Normal|name.compareTo(other) == 0|Big|big");
        ClickCell(1, 2, Qt::RightButton);
        EXPECT_EQ(script.GetDialogs().size(), 2u);
    }
    // A typed variable has no type: the result is empty.
    EXPECT_EQ(Row(1), "Normal||Big|big");
    // The exception list's cell and the type column have no menu.
    {
        CModalScript script;
        script.ChooseMenuItem(ID_DECISION_EDIT_CONDITION);
        ClickCell(2, 2, Qt::RightButton);
        ClickCell(1, 1, Qt::RightButton);
        EXPECT_TRUE(script.GetMenus().empty());
        EXPECT_TRUE(script.GetDialogs().empty());
    }
}

TEST_F(DecisionPage, TheConditionEditorRefusesAMissingPartAndStaysOpen)
{
    std::vector<bool> open;
    std::string firstOperator;
    CModalScript script;
    script.Answer(IDOK);
    script.Answer(IDOK);
    script.Answer(IDOK);
    auto stillOpen = [&](CWnd& dlg) { open.push_back(dlg.IsWindowVisible() != FALSE); };
    script.ChooseMenuItem(ID_DECISION_EDIT_CONDITION);
    script.NextDialog()
        .Press(IDOK)
        .Do(stillOpen)
        .SelectString(IDC_CONDITION_VARIABLE, "flag")
        .Do([&](CWnd& dlg) { firstOperator = ItemText(dlg, IDC_CONDITION_OPERATOR); })
        .SetText(IDC_CONDITION_OPERATOR, " ")
        .Press(IDOK)
        .Do(stillOpen)
        .SelectString(IDC_CONDITION_OPERATOR, "==")
        .SetText(IDC_CONDITION_VALUE, "   ")
        .Press(IDOK)
        .Do(stillOpen)
        .SetText(IDC_CONDITION_VALUE, "false")
        .Press(IDOK);
    ClickCell(3, 2, Qt::RightButton);
    const std::vector<MessageBoxRequest> boxes = script.GetBoxes();
    ASSERT_EQ(boxes.size(), 3u);
    const UINT ids[] = {IDS_CONDITION_NO_VARIABLE, IDS_CONDITION_NO_OPERATOR, IDS_CONDITION_NO_VALUE};
    for (size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_EQ(Text(boxes[i].text), Text(PropsText(ids[i])));
        EXPECT_EQ(boxes[i].type & MB_ICONMASK, static_cast<UINT>(MB_ICONSTOP));
    }
    EXPECT_EQ(open, std::vector<bool>({true, true, true}));
    // A variable chosen with no operator yet offers the first of its type's.
    EXPECT_EQ(firstOperator, "==");
    ASSERT_EQ(script.GetDialogs().size(), 1u);
    EXPECT_EQ(script.GetDialogs()[0].result, IDOK);
    EXPECT_EQ(Row(3), "|flag == false||");
}

} // namespace
} // namespace decisionpagetest
