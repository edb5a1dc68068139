// The GUI property values grid (load, save, the type check, the Boolean
// values, the commands and their conditions) and the value dialog, in an
// owner window with the type box and the maximum length edit of the GUI
// properties page.
#include "diagramtest_p.h"

#include <flowwrightdiagram/cpropertyvaluedlg.h>
#include <flowwrightdiagram/cpropertyvaluesgrid.h>

#include "flowwrightdiagramres.h"

#include <flowwrightmodel/guirecords.h>

#include <afx/ccombobox.h>
#include <afx/cedit.h>
#include <afx/cmodalscript.h>
#include <afx/winmsg.h>
#include <afx/winstyles.h>

#include <gridkit/cgridrange.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using flowwright::CGUIProperty;
using flowwright::CGUIPropertyValue;
using flowwright::CPropertyValueDlg;
using flowwright::CPropertyValuesGrid;

namespace {

constexpr UINT kGridId = 1130;

// The page's stand-in: counts the grid's change notices.
class COwner : public CWnd {
public:
    // A WM_COMMAND from a control has its id in the low word and the notice code in the high word;
    // both must match to be counted. The message still goes on to the base class, so normal
    // handling is unchanged.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (LOWORD(wParam) == kGridId && HIWORD(wParam) == CPropertyValuesGrid::kValuesChanged)
            ++m_nNotices;
        return CWnd::OnCommand(wParam, lParam);
    }
    int m_nNotices = 0;
};

class PropertyValuesTest : public ::testing::Test {
protected:
    // The grid is given the owner but no pointer to the type box or the length edit, so these need
    // the ids IDC_OWNER_TYPE and IDC_OWNER_MAX_LENGTH. InitGrid comes last, once the grid's window
    // exists.
    void SetUp() override
    {
        ASSERT_TRUE(m_owner.CreateEx(0, nullptr, "GUI Properties", WS_POPUP | WS_CAPTION | WS_VISIBLE,
                                     CRect(0, 0, 320, 260), nullptr, 0));
        ASSERT_TRUE(
            m_type.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(8, 8, 160, 120), &m_owner, IDC_OWNER_TYPE));
        for (const char* psz : {"String", "Boolean", "Integer", "Float", "Double", "Date", "Time", "URL"})
            m_type.AddString(psz);
        // No type is chosen at the start; the test of the commands relies on this to see them
        // refused.
        m_type.SetCurSel(-1);
        ASSERT_TRUE(m_maxLength.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(170, 8, 230, 30),
                                       &m_owner, IDC_OWNER_MAX_LENGTH));
        ASSERT_TRUE(m_grid.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(8, 40, 300, 240), &m_owner, kGridId));
        m_grid.InitGrid();
    }
    void TearDown() override { m_owner.DestroyWindow(); }

    // Selects as code does and not as a user would: a combo box sends no change notice for it, so
    // the grid has to look at the box when it is asked.
    void ChooseType(const char* pszType) { m_type.SelectString(-1, pszType); }
    // Replaces both lists of the property and then loads the grid. Every text goes in as a plain
    // value, so "1 ~ 5" arrives here as text and not as a range. The grid goes on working with
    // m_property, and SaveValues later writes into it.
    void Load(std::initializer_list<const char*> values, std::initializer_list<const char*> defaults)
    {
        m_property.m_possibleValues.RemoveAll();
        m_property.m_defaultValues.RemoveAll();
        for (const char* psz : values) {
            CGUIPropertyValue value = CGUIPropertyValue::Value(psz);
            m_property.m_possibleValues.Add(value);
        }
        for (const char* psz : defaults) {
            CGUIPropertyValue value = CGUIPropertyValue::Value(psz);
            m_property.m_defaultValues.Add(value);
        }
        m_grid.LoadValues(&m_owner, &m_property);
    }
    // "value:default" per row, joined by "|".
    std::string Rows()
    {
        std::string rows;
        // Row 0 is the header. Column 1 holds the value and column 2 the default mark, "1" or "0",
        // so a default "2" in the list 1, 2, x gives "1:0|2:1|x:0".
        for (ROWCOL nRow = 1; nRow <= m_grid.GetRowCount(); ++nRow) {
            const CString strValue = m_grid.GetValueRowCol(nRow, 1);
            const CString strDefault = m_grid.GetValueRowCol(nRow, 2);
            rows += (rows.empty() ? "" : "|") + std::string(strValue.GetString()) + ":" + strDefault.GetString();
        }
        return rows;
    }

    COwner m_owner;
    CComboBox m_type;
    CEdit m_maxLength;
    CPropertyValuesGrid m_grid;
    CGUIProperty m_property;
};

TEST_F(PropertyValuesTest, ValuesThatAreNotIntegersRefuseTheTypeInteger)
{
    m_property.m_strType = "String";
    Load({"1", "2", "x"}, {"2"});
    EXPECT_EQ(Rows(), "1:0|2:1|x:0");
    EXPECT_TRUE(flowwrighttest::SavePicture(m_owner, "flowwright-property-values"));
    // Lives to the end of the test, so it also takes the boxes of the later refusals.
    CModalScript script;
    EXPECT_FALSE(m_grid.ValidateValues("Integer"));
    // One box for the whole check. "1" and "2" are integers, so "x" alone causes the refusal.
    ASSERT_EQ(script.GetBoxes().size(), 1u);
    EXPECT_NE(script.GetBoxes()[0].text.Find("not one the property's type allows"), -1);
    // The grid checks; the property keeps its type and its values.
    EXPECT_EQ(std::string(m_property.m_strType.GetString()), "String");
    EXPECT_EQ(Rows(), "1:0|2:1|x:0");
    EXPECT_TRUE(m_grid.ValidateValues("String"));
    // Boolean lets even "x" pass, and the count in the next line stays at 1 because an accepted
    // type shows no box.
    EXPECT_TRUE(m_grid.ValidateValues("Boolean"));
    EXPECT_EQ(script.GetBoxes().size(), 1u);

    // Every 32-bit integer and "-0"; ranges bound by bound.
    Load({"0", "00", "-0", "2147483647", "-2147483648", " 7 ", "1 ~ 5"}, {});
    EXPECT_TRUE(m_grid.ValidateValues("Integer"));
    // One above the largest 32-bit integer, 2147483647, which the list before contains and which
    // passes.
    Load({"2147483648"}, {});
    EXPECT_FALSE(m_grid.ValidateValues("Integer"));
    // A good lower bound is not enough: the upper one is checked as well.
    Load({"1 ~ x"}, {});
    EXPECT_FALSE(m_grid.ValidateValues("Integer"));
    // The same text passes for Integer above, where it is read as a range; the type URL does not
    // take it.
    Load({"1 ~ 5"}, {});
    EXPECT_FALSE(m_grid.ValidateValues("URL"));
}

TEST_F(PropertyValuesTest, BooleanGivesTrueByDefaultAndFalse)
{
    Load({"a", "b", "c"}, {"c"});
    // Replaces all the rows, so the old default "c" must go too; the save below then finds two
    // values and the single default "true".
    m_grid.SetBooleanValues();
    EXPECT_EQ(Rows(), "true:1|false:0");
    ASSERT_TRUE(m_grid.SaveValues(false));
    ASSERT_EQ(m_property.m_possibleValues.GetSize(), 2);
    ASSERT_EQ(m_property.m_defaultValues.GetSize(), 1);
    EXPECT_EQ(std::string(m_property.m_defaultValues[0].GetValue().GetString()), "true");
    // With Boolean chosen no command applies.
    ChooseType("Boolean");
    // SetCommandCell names the row and column the commands work on. Append and insert are asked at
    // column 0 and edit at the value column 1, the places where they work for other types.
    m_grid.SetCommandCell(1, 0);
    EXPECT_FALSE(m_grid.CanAppendValue());
    EXPECT_FALSE(m_grid.CanInsertValue());
    m_grid.SetCommandCell(1, 1);
    EXPECT_FALSE(m_grid.CanEditValue());
    EXPECT_TRUE(flowwrighttest::SavePicture(m_owner, "flowwright-property-values-boolean"));
}

TEST_F(PropertyValuesTest, LoadMarksDefaultsIgnoringCaseAndSaveKeepsRanges)
{
    // "green" marks the row "Green" and the row keeps its own spelling. A load in which every
    // default finds its row sends no notice.
    Load({"Red", "Green", "1 ~ 5"}, {"green", "1 ~ 5"});
    EXPECT_EQ(Rows(), "Red:0|Green:1|1 ~ 5:1");
    EXPECT_EQ(m_owner.m_nNotices, 0);
    Load({"Red"}, {"Blue"});
    EXPECT_EQ(m_owner.m_nNotices, 1); // a default that is no value of the list
    Load({"Red", "1 ~ 5"}, {"1 ~ 5"});
    // With true, a text of the form "1 ~ 5" is saved as a range with its own bounds; with false,
    // further down, the same row is saved as the plain text "1 ~ 5".
    ASSERT_TRUE(m_grid.SaveValues(true));
    ASSERT_EQ(m_property.m_possibleValues.GetSize(), 2);
    EXPECT_TRUE(m_property.m_possibleValues[1].IsRange());
    EXPECT_EQ(std::string(m_property.m_possibleValues[1].GetMax().GetString()), "5");
    ASSERT_EQ(m_property.m_defaultValues.GetSize(), 1);
    EXPECT_TRUE(m_property.m_defaultValues[0].IsRange());
    ASSERT_TRUE(m_grid.SaveValues(false));
    EXPECT_FALSE(m_property.m_possibleValues[1].IsRange());
    EXPECT_EQ(std::string(m_property.m_possibleValues[1].GetValue().GetString()), "1 ~ 5");

    // Without an owner the grid stays empty although the property still has two values, and saving
    // is refused, so the empty grid cannot wipe them.
    m_grid.LoadValues(nullptr, &m_property);
    EXPECT_EQ(m_grid.GetRowCount(), 0u);
    EXPECT_FALSE(m_grid.SaveValues(true));
}

TEST_F(PropertyValuesTest, TheCommandsAskForAValueAndTellTheOwner)
{
    Load({"one", "three"}, {});
    // The header row: a value can be appended from here once a type is chosen, but there is no row
    // to insert before.
    m_grid.SetCommandCell(0, 0);
    EXPECT_FALSE(m_grid.CanAppendValue()); // no type chosen
    ChooseType("String");
    EXPECT_TRUE(m_grid.CanAppendValue());
    EXPECT_FALSE(m_grid.CanInsertValue()); // the header row is no data row
    {
        // The script must be ready before the command runs, since the dialog is modal and
        // OnAppendValue returns only after it has closed. The blanks around "four" are dropped.
        CModalScript script;
        script.NextDialog().SetText(IDC_VALUE_TEXT, "  four ").Press(IDOK);
        m_grid.OnAppendValue();
    }
    EXPECT_EQ(Rows(), "one:0|three:0|four:0");
    // The new value goes in before the command row: "two" takes row 2 and "three" moves to row 3,
    // which the edit below then uses.
    m_grid.SetCommandCell(2, 0);
    {
        CModalScript script;
        script.NextDialog().SetText(IDC_VALUE_TEXT, "two").Press(IDOK);
        m_grid.OnInsertValue();
    }
    EXPECT_EQ(Rows(), "one:0|two:0|three:0|four:0");
    m_grid.SetCommandCell(3, 1);
    {
        CModalScript script;
        // Only looks at the text and presses no button, to show that the dialog opens with the
        // value of the row being edited.
        script.NextDialog().Do([](CWnd& wnd) {
            CString strText;
            wnd.GetDlgItemText(IDC_VALUE_TEXT, strText);
            EXPECT_EQ(std::string(strText.GetString()), "three");
        });
        m_grid.OnEditValue(); // cancelled: nothing changes
    }
    EXPECT_EQ(Rows(), "one:0|two:0|three:0|four:0");
    // One notice each for the append and the insert; the cancelled edit adds none.
    EXPECT_EQ(m_owner.m_nNotices, 2);
    // Two rows are selected and go in one command, which sends a single notice: the count rises
    // from 2 to 3.
    m_grid.SelectRange(CGridRange(2, 0, 3, 2));
    m_grid.SetCommandCell(2, 0);
    ASSERT_TRUE(m_grid.CanDeleteValues());
    m_grid.OnDeleteValues();
    EXPECT_EQ(Rows(), "one:0|four:0");
    EXPECT_EQ(m_owner.m_nNotices, 3);
    // The maximum length of the owner's edit holds for a new String value.
    m_maxLength.SetWindowText("3");
    m_grid.SetCommandCell(0, 0);
    CModalScript script;
    script.NextDialog().SetText(IDC_VALUE_TEXT, "five").Press(IDOK);
    m_grid.OnAppendValue();
    ASSERT_EQ(script.GetBoxes().size(), 1u);
    EXPECT_NE(script.GetBoxes()[0].text.Find("maximum string length"), -1);
    EXPECT_EQ(Rows(), "one:0|four:0");
}

TEST(PropertyValueDialog, AcceptsByTheTypesRule)
{
    struct Case {
        const char* pszType;
        bool bRange;
        const char* pszValue;
        const char* pszLower;
        const char* pszUpper;
        int nMaxLength;
        bool bAccepted;
        const char* pszResult;
    };
    const Case cases[] = {
        {"Integer", false, " 42 ", "", "", -1, true, "42"},
        {"Integer", false, "-0", "", "", -1, true, "-0"},
        {"Integer", false, "x", "", "", -1, false, ""},
        {"Integer", true, "", "1", "5", -1, true, "1 ~ 5"},
        {"Integer", true, "", "1", "x", -1, false, ""},
        {"URL", false, "ftp://host", "", "", -1, false, ""},
        {"URL", false, " HTTPS://host ", "", "", -1, true, "HTTPS://host"},
        {"Boolean", false, "", "", "", -1, false, ""},
        {"String", false, "", "", "", 0, true, ""},
        {"String", false, "a", "", "", 0, false, ""},
        {"String", false, "abc", "", "", 3, true, "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pszType) + " " + c.pszValue + c.pszLower);
        CModalScript script;
        auto& step = script.NextDialog();
        if (c.bRange)
            step.Check(IDC_VALUE_RANGE);
        // The steps end with a cancel for the refused cases: there OK only shows a box and leaves
        // the dialog open, and the cancel closes it with IDCANCEL. An accepted value has already
        // ended it with IDOK.
        step.SetText(IDC_VALUE_TEXT, c.pszValue)
            .SetText(IDC_VALUE_LOWER, c.pszLower)
            .SetText(IDC_VALUE_UPPER, c.pszUpper)
            .Press(IDOK)
            .Do([](CWnd& wnd) { wnd.SendMessage(WM_COMMAND, IDCANCEL, 0); });
        CPropertyValueDlg dlg(c.pszType, c.nMaxLength);
        EXPECT_EQ(dlg.DoModal(), c.bAccepted ? IDOK : IDCANCEL);
        // Each refusal must be told to the user exactly once, and an accepted value must bring up
        // no box.
        EXPECT_EQ(script.GetBoxes().size(), c.bAccepted ? 0u : 1u);
        if (c.bAccepted) {
            EXPECT_EQ(std::string(dlg.m_strValue.GetString()), c.pszResult);
        }
    }
}

TEST(PropertyValueDialog, ARangeValueStartsInRangeModeForOrderedTypesOnly)
{
    struct Case {
        const char* pszType;
        bool bRangeMode;
    };
    for (const Case& c : {Case{"Integer", true}, Case{"String", false}}) {
        SCOPED_TRACE(c.pszType);
        CModalScript script;
        // Set only inside the callback, so it stays false if the dialog never opened; the check at
        // the end then fails instead of passing with nothing tested.
        bool bPicture = false;
        script.NextDialog().Do([&](CWnd& wnd) {
            EXPECT_EQ(wnd.IsDlgButtonChecked(IDC_VALUE_RANGE) == BST_CHECKED, c.bRangeMode);
            // IsWindowEnabled returns a BOOL, where any nonzero value means enabled, so it is
            // turned into a bool before being compared.
            EXPECT_EQ(wnd.GetDlgItem(IDC_VALUE_RANGE)->IsWindowEnabled() != FALSE, c.bRangeMode);
            EXPECT_EQ(wnd.GetDlgItem(IDC_VALUE_LOWER)->IsWindowEnabled() != FALSE, c.bRangeMode);
            // The single value edit is enabled exactly when the bounds are not: Integer splits "1
            // ~ 5" into bounds, and String keeps it as one text.
            EXPECT_EQ(wnd.GetDlgItem(IDC_VALUE_TEXT)->IsWindowEnabled() != FALSE, !c.bRangeMode);
            bPicture = flowwrighttest::SavePicture(wnd, c.bRangeMode ? "flowwright-value-range" : "flowwright-value");
            wnd.SendMessage(WM_COMMAND, IDCANCEL, 0);
        });
        CPropertyValueDlg dlg(c.pszType, -1);
        // Must be set before DoModal, because the dialog chooses its starting mode from this text
        // and the type.
        dlg.m_strValue = "1 ~ 5";
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_TRUE(bPicture);
    }
}

} // namespace
