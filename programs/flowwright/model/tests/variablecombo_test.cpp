// The variables a page offers in a combo box: the template's of the wanted
// types first, then the current scenario's, unsorted.
#include "testdoc_p.h"
#include "testenv_p.h"

#include <flowwrightmodel/czttemplatedom.h>

#include <afx/ccombobox.h>
#include <afx/crect.h>
#include <afx/cstringarray.h>
#include <afx/cwnd.h>
#include <afx/msgboxscript.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace flowwright;
using namespace flowwrighttest;

// Only the type, the object type and the name vary between variables. They go into the XML
// unescaped, so they must not contain characters such as < or &.
std::string Variable(const char* pszType, const char* pszObjectType, const char* pszName)
{
    return std::string("<GUIVariable><VarType>") + pszType + "</VarType><ObjectType NeedsTwoStepInit=\"No\">" +
           pszObjectType + "</ObjectType><VarName>" + pszName +
           "</VarName><VarValue/><FirstStepInit/><VarModifier1/><VarModifier2/><VarModifier3/><Comment/>"
           "</GUIVariable>";
}

// Reads the items from top to bottom, so comparing the result checks the order as well as the
// content.
std::vector<std::string> Items(CComboBox& combo)
{
    std::vector<std::string> items;
    for (int i = 0; i < combo.GetCount(); ++i) {
        CString strText;
        combo.GetLBText(i, strText);
        items.emplace_back(strText.GetString());
    }
    return items;
}

TEST(VariableCombo, TheTemplatesVariablesOfTheTypesComeFirstThenTheScenariosUnsorted)
{
    // Created before the document is loaded, so the check at the end covers message boxes from
    // loading as well as from filling.
    CMessageBoxScript script;
    CZTTemplateDOM doc;
    // The names are out of alphabetical order on purpose of the check: a sorted list would start
    // with alpha, not zeta. Order and order differ only in case, which the ORDER filter needs.
    ASSERT_TRUE(LoadText(
        doc, "<CollabTemplate Name=\"Orders\"><GUITemplateDefinition><GUIProperties><GeneralProperties/>"
             "</GUIProperties><GUIImports/><GUIUserSection1/><GUIUserSection2/><GUIUserSection3/><GUIVariables>" +
                 Variable("String", "String", "zeta") + Variable("BusObj", "Order", "alpha") +
                 Variable("int", "int", "count") +
                 "</GUIVariables></GUITemplateDefinition><Scenarios><Scenario Name=\"S\"><GUIDefinition><Desc/>"
                 "<GUIUserSection1/><GUIUserSection2/><GUIVariables>" +
                 Variable("BusObj", "order", "beta") + Variable("String", "String", "omega") +
                 "</GUIVariables></GUIDefinition></Scenario></Scenarios></CollabTemplate>"));

    CWnd parent;
    // The combo boxes are child windows and need a parent. It is created without WS_VISIBLE.
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "variables", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr));
    struct Case {
        std::vector<const char*> types;
        const char* pszScenario;
        std::vector<std::string> items;
    };
    // For string and INT, zeta and omega match by String and count by int, while alpha and beta,
    // being BusObj with an order type, drop out. The scenario's omega still comes after the
    // template's count.
    const Case cases[] = {
        // No types: every variable, the template's before the scenario's.
        {{}, "S", {"zeta", "alpha", "count", "beta", "omega"}},
        // A type matches the variable's type or its object type, in any case.
        {{"ORDER"}, "S", {"alpha", "beta"}},
        {{"string", "INT"}, "S", {"zeta", "count", "omega"}},
        // No scenario: the template's alone.
        {{"string"}, "", {"zeta"}},
        {{"Nothing"}, "S", {}},
    };
    for (const Case& c : cases) {
        CComboBox combo;
        // A new combo box for each case keeps items of the case before out of the comparison. The
        // style has no CBS_SORT, so the control itself does not reorder what is added.
        ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 0, 100, 200), &parent, 7));
        CStringArray filter;
        for (const char* pszType : c.types)
            filter.Add(pszType);
        doc.FillVariableCombo(&combo, filter, c.pszScenario);
        EXPECT_EQ(Items(combo), c.items) << c.pszScenario << " " << c.types.size();
        // Destroyed before the next case creates its own combo box with the same control id 7.
        combo.DestroyWindow();
    }
    EXPECT_EQ(script.GetCount(), 0) << BoxTexts(script);
}

} // namespace
