// The property value dialog (acceptance by type as a table, the start of
// the dialog, the Boolean choices) and the possible-values grid (load and
// save, the default flags and their limit, the commands), with pictures.
#include "wizardtest_p.h"

#include <connwrightwizard/cdlgpropertyvalue.h>
#include <connwrightwizard/cpropertyvaluegrid.h>
#include <connwrightwizard/valuerules.h>

#include "connwrightwizardres.h"

#include <srvlink2/qvproperty.h>

#include <afx/cdialog.h>
#include <afx/msgbox.h>

#include <gridkit/cgridrange.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace connwrightwizardtest;
using connwright::CDlgPropertyValue;
using connwright::CPropertyValueGrid;
using srvlink2::QvProperty;
using srvlink2::QvPropertyValue;

class PropertyValueTest : public WizardTest {};

// One row of the table: what is typed into the dialog and what must come out of it. The two
// results are compared for accepted rows only, so refused rows leave them empty.
struct AcceptCase {
    const char* type;
    int option; // 0 plain, 1 range
    const char* value;
    const char* min;
    const char* max;
    // The longest text allowed, with -1 for no limit: "abcd" is refused at 3 and taken at -1.
    int maxLength;
    UINT message; // 0: accepted
    const char* valueResult;
    // Both bounds joined by " ~ ", each in the form the dialog gives it and in the order typed.
    const char* rangeResult;
};

// Opens a real dialog for each row, types the row's texts, presses OK and compares either the two
// results or the message box.
TEST_F(PropertyValueTest, AcceptanceByTypeAsATable)
{
    // Bounds typed the wrong way round are taken and kept: 15 lies within "20 ~ 10". An empty
    // Integer value is treated as 0 would be, outside 1 to 10 but inside -5 to 5, while the Float
    // and Time rows take an empty value with bounds above zero. 2147483647 is the largest 32-bit
    // integer, and 1e999 is beyond the range of a double. The date and time results are in the US
    // form, matching the locale set by the fixture.
    const AcceptCase cases[] = {
        {"Integer", 0, " 42 ", "", "", -1, 0, "42", ""},
        {"Integer", 0, "-0", "", "", -1, 0, "-0", ""},
        {"Integer", 0, "2147483647", "", "", -1, 0, "2147483647", ""},
        {"Integer", 0, "0x10", "", "", -1, IDS_VALUE_NOT_ACCEPTED, "", ""},
        {"Integer", 1, "15", "20", "10", -1, 0, "15", "20 ~ 10"},
        {"Integer", 1, "", "1", "10", -1, IDS_VALUE_OUTSIDE_RANGE, "", ""},
        {"Integer", 1, "", "-5", "5", -1, 0, "", "-5 ~ 5"},
        {"Integer", 1, "3", "1", "x", -1, IDS_VALUE_NOT_ACCEPTED, "", ""},
        {"Double", 0, "1e999", "", "", -1, IDS_VALUE_NOT_ACCEPTED, "", ""},
        {"Float", 1, "", "0.5", "2.5", -1, 0, "", "0.5 ~ 2.5"},
        {"Date", 0, "2026-12-08", "", "", -1, 0, "12/8/2026", ""},
        {"Time", 1, "", "8:00", "17:30", -1, 0, "", "8:00:00 AM ~ 5:30:00 PM"},
        {"URL", 0, "ftp://host", "", "", -1, IDS_VALUE_NOT_ACCEPTED, "", ""},
        {"URL", 0, "https://host", "", "", -1, 0, "https://host", ""},
        // Not an ordered type: the range option does not apply.
        {"URL", 1, "http://a", "1", "5", -1, 0, "http://a", ""},
        {"String", 0, "abcd", "", "", 3, IDS_VALUE_TOO_LONG, "", ""},
        {"String", 0, "abcd", "", "", -1, 0, "abcd", ""},
        {"String", 0, "  ", "", "", -1, IDS_VALUE_NOT_ACCEPTED, "", ""},
    };
    for (const AcceptCase& c : cases) {
        // A new script for each row, so the boxes counted below belong to this row alone.
        CModalScript script;
        auto& step = script.NextDialog();
        // The range option is ticked only where the type has an order, since it is disabled for
        // other types. The URL row with option 1 therefore keeps the plain option, and its bounds
        // 1 and 5 are typed but do not count.
        if (c.option == 1 && connwright::IsOrderedType(c.type))
            step.Check(IDC_VALUE_RANGE);
        // The texts are set in all three fields whichever option is chosen; OK comes last, after
        // everything is in place.
        step.SetText(IDC_VALUE_TEXT, c.value).SetText(IDC_VALUE_MIN, c.min).SetText(IDC_VALUE_MAX, c.max).Press(IDOK);
        CDlgPropertyValue dlg(c.type, nullptr, c.maxLength);
        const INT_PTR nResult = dlg.DoModal();
        const std::vector<MessageBoxRequest> boxes = script.GetBoxes();
        if (c.message == 0) {
            EXPECT_EQ(nResult, IDOK) << c.type << " " << c.value;
            EXPECT_TRUE(boxes.empty()) << c.type << " " << c.value;
            EXPECT_STREQ(dlg.m_strValueResult, c.valueResult) << c.type;
            EXPECT_STREQ(dlg.m_strRangeResult, c.rangeResult) << c.type;
        } else {
            // A refused OK shows its message and keeps the dialog open, so the dialog ends as
            // cancelled and not with IDOK.
            EXPECT_EQ(nResult, IDCANCEL) << c.type << " " << c.value;
            // Asserted because the next check reads the first box. A failure here ends the whole
            // table, not just this row.
            ASSERT_EQ(boxes.size(), 1u) << c.type << " " << c.value;
            // The range message has the typed bounds put into it, for example "The value must lie
            // between 1 and 10.", while the other messages are compared as they stand in the
            // resources.
            const std::string expected =
                c.message == IDS_VALUE_OUTSIDE_RANGE
                    ? std::string("The value must lie between ") + c.min + " and " + c.max + "."
                    : Text(c.message);
            EXPECT_EQ(boxes[0].text.GetString(), expected) << c.type << " " << c.value;
        }
    }
}

// The flags start with the opposite of what is expected, so a dialog step that never ran makes the
// test fail.
TEST_F(PropertyValueTest, StartShowsARangeOnlyForOrderedTypes)
{
    bool bRangeChosen = false;
    bool bMinEnabled = false;
    bool bValueEnabled = true;
    bool bPicture = false;
    CString strMin;
    m_script.NextDialog().Do([&](CWnd& wnd) {
        auto& dlg = static_cast<CDlgPropertyValue&>(wnd);
        bRangeChosen = dlg.IsDlgButtonChecked(IDC_VALUE_RANGE) != 0;
        bMinEnabled = dlg.GetDlgItem(IDC_VALUE_MIN)->IsWindowEnabled() != 0;
        bValueEnabled = dlg.GetDlgItem(IDC_VALUE_TEXT)->IsWindowEnabled() != 0;
        dlg.GetDlgItemText(IDC_VALUE_MIN, strMin);
        bPicture = SavePicture(dlg, "connwright-property-value");
    });
    CDlgPropertyValue dlg("Integer", nullptr, -1);
    // The result members are also the dialog's input. They must be filled before DoModal, which
    // splits "10 ~ 20" into the two bounds and, as there is a range, chooses the range option and
    // turns the value field off.
    dlg.m_strValueResult = "15";
    dlg.m_strRangeResult = "10 ~ 20";
    dlg.DoModal();
    EXPECT_TRUE(bRangeChosen);
    EXPECT_TRUE(bMinEnabled);
    EXPECT_FALSE(bValueEnabled);
    EXPECT_STREQ(strMin, "10");
    EXPECT_TRUE(bPicture);

    // A String keeps the text as its value; the range option is off.
    bool bRangeEnabled = true;
    CString strValue;
    m_script.NextDialog().Do([&](CWnd& wnd) {
        bRangeEnabled = wnd.GetDlgItem(IDC_VALUE_RANGE)->IsWindowEnabled() != 0;
        // This flag is still true from the Integer dialog, so the false expected below must come
        // from this run.
        bRangeChosen = wnd.IsDlgButtonChecked(IDC_VALUE_RANGE) != 0;
        wnd.GetDlgItemText(IDC_VALUE_TEXT, strValue);
    });
    CDlgPropertyValue text("String", nullptr, -1);
    // The text looks like a range, but for a String the "~" is an ordinary character and nothing
    // is split.
    text.m_strValueResult = "a ~ b";
    text.m_strRangeResult = "a ~ b";
    text.DoModal();
    EXPECT_FALSE(bRangeEnabled);
    EXPECT_FALSE(bRangeChosen);
    EXPECT_STREQ(strValue, "a ~ b");
}

TEST_F(PropertyValueTest, BooleanChoicesFollowTheCustomerFlag)
{
    QvProperty property("Flag", "", srvlink2::QV_TYPE_BOOLEAN, "agent restart");
    // The flag decides which pair of texts the dialog offers, here Yes and No in that order.
    property.SetCustomerFlag(QvProperty::CF_YES_NO);
    std::vector<std::string> choices;
    bool bPicture = false;
    m_script.NextDialog()
        .Do([&](CWnd& wnd) {
            // The choices are read before the selection and OK, because the script carries out the
            // actions of a step in the order they were added. The cast holds as the next dialog to
            // open is the one created below.
            auto& dlg = static_cast<CDlgPropertyValue&>(wnd);
            for (int i = 0; i < dlg.m_booleanChoice.GetCount(); ++i) {
                CString text;
                dlg.m_booleanChoice.GetLBText(i, text);
                choices.emplace_back(text.GetString());
            }
            bPicture = SavePicture(dlg, "connwright-property-value-boolean");
        })
        .Select(IDC_VALUE_BOOLEAN, 1)
        .Press(IDOK);
    CDlgPropertyValue dlg("Boolean", &property, -1);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(choices, (std::vector<std::string>{"Yes", "No"}));
    // Index 1 is "No", which becomes the value; the text not chosen is handed out as well, and the
    // grid uses it to add both at once.
    EXPECT_STREQ(dlg.m_strValueResult, "No");
    EXPECT_STREQ(dlg.m_strOtherValue, "Yes");
    EXPECT_STREQ(dlg.m_strRangeResult, "");
    EXPECT_TRUE(bPicture);
}

// The value tab's dialog as the grid's owner, with the grid on its control.
class ValueGridTest : public WizardTest {
protected:
    // The order matters: the dialog must exist before the grid can take over its control, and the
    // grid needs that window before InitGrid. A failed ASSERT in SetUp keeps the test body from
    // running.
    void SetUp() override
    {
        WizardTest::SetUp();
        connwright::CConnwrightWizardResources resources;
        ASSERT_TRUE(m_owner.Create(IDD_TEMPLATE_VALUE_TAB, nullptr));
        ASSERT_TRUE(m_grid.SubclassDlgItem(IDC_VALUE_GRID, &m_owner));
        m_grid.InitGrid();
    }
    void TearDown() override
    {
        // The window goes first and the base class's cleanup last, the reverse of SetUp.
        m_owner.DestroyWindow();
        WizardTest::TearDown();
    }

    static QvPropertyValue Plain(const char* psz)
    {
        QvPropertyValue value;
        value.SetValue(psz);
        return value;
    }
    static QvPropertyValue Range(const char* pszValue, const char* pszMin, const char* pszMax)
    {
        QvPropertyValue value;
        value.SetAsRangeValueType(true);
        value.SetValue(pszValue);
        value.SetMinValue(pszMin);
        value.SetMaxValue(pszMax);
        return value;
    }
    // Gives a row as "value|default|range", with the default as 1 or 0, for example "9000|1|8000 ~
    // 9999". Columns count from 1 because column 0 is the row header.
    std::string Row(ROWCOL nRow)
    {
        // Each value is copied before the next is read (the grid hands out one buffer).
        const CString strValue = m_grid.GetValueRowCol(nRow, 1);
        const CString strDefault = m_grid.GetValueRowCol(nRow, 2);
        const CString strRange = m_grid.GetValueRowCol(nRow, 3);
        return std::string(strValue.GetString()) + "|" + strDefault.GetString() + "|" + strRange.GetString();
    }
    // A tick as the user gives it: the value changes, then the grid hears of it.
    void Tick(ROWCOL nRow)
    {
        m_grid.SetValueRange(CGridRange(nRow, 2), "1");
        // This call does the work of a tick: the grid checks the limit of defaults, writes the
        // values back to the property and updates the owner's count.
        m_grid.OnModifyCell(nRow, 2);
    }

    CDialog m_owner;
    // Declared after the owner, so it is destroyed before the dialog whose control it took over.
    CPropertyValueGrid m_grid;
};

TEST_F(ValueGridTest, LoadAndSaveKeepValuesRangesAndDefaults)
{
    QvProperty property("Port", "", srvlink2::QV_TYPE_INTEGER, "agent restart");
    property.GetPossibleValues().Add(Plain("80"));
    property.GetPossibleValues().Add(Range("9000", "8000", "9999"));
    property.GetPossibleValues().Add(Plain("443"));
    // A default is stored as a second entry equal to one of the possible values. Loading matches
    // the two, so row 2 comes up ticked.
    property.GetDefaultValues().Add(Range("9000", "8000", "9999"));
    m_grid.LoadProperty(&m_owner, &property);
    ASSERT_EQ(m_grid.GetRowCount(), 3u);
    EXPECT_EQ(Row(1), "80|0|");
    EXPECT_EQ(Row(2), "9000|1|8000 ~ 9999");
    EXPECT_EQ(Row(3), "443|0|");
    EXPECT_EQ(m_grid.CountDefaults(), 1);
    EXPECT_TRUE(SavePicture(m_owner, "connwright-value-grid"));

    // A tick on a further default writes both back, ranges kept, and the
    // owner shows the number of defaults.
    Tick(3);
    // Grid rows count from 1 and the arrays from 0, so row 2 is element 1. The defaults are saved
    // in row order: 9000 first, then 443.
    ASSERT_EQ(property.GetPossibleValues().GetSize(), 3);
    EXPECT_TRUE(property.GetPossibleValues()[1].IsRangeValue());
    EXPECT_STREQ(property.GetPossibleValues()[1].GetMinValue(), "8000");
    ASSERT_EQ(property.GetDefaultValues().GetSize(), 2);
    EXPECT_STREQ(property.GetDefaultValues()[1].GetValue(), "443");
    CString strCount;
    m_owner.GetDlgItemText(IDC_MAX_VALUES, strCount);
    EXPECT_STREQ(strCount, "2");
    EXPECT_EQ(property.GetNumOfMultiValues(), 2);
    EXPECT_TRUE(property.GetState() & srvlink2::QV_STATE_MODIFIED);
}

// Eleven values, "0" to "10", are ticked one after the other. The first ten are saved; the
// eleventh brings the message, its cell goes back to 0, and the property keeps its ten defaults.
TEST_F(ValueGridTest, TheEleventhDefaultIsRefusedAndUnticked)
{
    QvProperty property("Level", "", srvlink2::QV_TYPE_STRING, "agent restart");
    for (int i = 0; i < 11; ++i)
        property.GetPossibleValues().Add(Plain(std::to_string(i).c_str()));
    m_grid.LoadProperty(&m_owner, &property);
    for (ROWCOL nRow = 1; nRow <= 11; ++nRow)
        Tick(nRow);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{Text(IDS_TOO_MANY_DEFAULTS)});
    EXPECT_STREQ(m_grid.GetValueRowCol(11, 2), "0");
    EXPECT_EQ(property.GetDefaultValues().GetSize(), 10);
    EXPECT_EQ(m_grid.CountDefaults(), 10);
    EXPECT_EQ(property.GetNumOfMultiValues(), 10);
}

TEST_F(ValueGridTest, CommandsAddInsertEditAndDeleteRows)
{
    QvProperty property("Mode", "", srvlink2::QV_TYPE_STRING, "agent restart");
    m_grid.LoadProperty(&m_owner, &property);
    // The grid takes the length limit from this field of the owner when a value is entered. With
    // 4, "slow" and "fast" fit and "faster" with its six characters does not.
    m_owner.SetDlgItemText(IDC_MAX_STRING_LENGTH, "4");
    // Add needs the row header column.
    m_grid.SetCommandCell(0, 1);
    EXPECT_FALSE(m_grid.CanAppendValue());
    m_grid.SetCommandCell(0, 0);
    ASSERT_TRUE(m_grid.CanAppendValue());
    m_script.NextDialog().SetText(IDC_VALUE_TEXT, "slow").Press(IDOK);
    m_grid.OnAddValue();
    // Longer than the length on the owner's field: refused, the dialog stays.
    m_script.NextDialog().SetText(IDC_VALUE_TEXT, "faster").Press(IDOK);
    m_grid.OnAddValue();
    m_script.NextDialog().SetText(IDC_VALUE_TEXT, "fast").Press(IDOK);
    m_grid.OnAddValue();
    ASSERT_EQ(m_grid.GetRowCount(), 2u);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{Text(IDS_VALUE_TOO_LONG)});

    // Inserting works above the command cell's row: slow, fast becomes off, slow, fast. The edit
    // then starts from the value column of row 2 and turns slow into mid.
    m_grid.SetCommandCell(1, 0);
    ASSERT_TRUE(m_grid.CanInsertValue());
    m_script.NextDialog().SetText(IDC_VALUE_TEXT, "off").Press(IDOK);
    m_grid.OnInsertValue();
    m_grid.SetCommandCell(2, 1);
    ASSERT_TRUE(m_grid.CanEditValue());
    m_script.NextDialog().SetText(IDC_VALUE_TEXT, "mid").Press(IDOK);
    m_grid.OnEditValue();
    EXPECT_EQ(Row(1), "off|0|");
    EXPECT_EQ(Row(2), "mid|0|");
    EXPECT_EQ(Row(3), "fast|0|");
    // A cancelled dialog changes nothing.
    m_script.NextDialog().SetText(IDC_VALUE_TEXT, "zzz").Press(IDCANCEL);
    // The command cell is still (2, 1), so the cancelled dialog belongs to the row that was just
    // edited.
    m_grid.OnEditValue();
    EXPECT_EQ(Row(2), "mid|0|");

    // Delete: rows 1 to 2 selected, the current cell on a selected row header.
    m_grid.SelectRange(CGridRange().SetRows(1, 2));
    m_grid.SetCommandCell(2, 0);
    ASSERT_TRUE(m_grid.CanDeleteValues());
    // The selected rows 1 and 2, off and mid, go together, and fast moves up to row 1.
    m_grid.OnDeleteValues();
    ASSERT_EQ(m_grid.GetRowCount(), 1u);
    EXPECT_EQ(Row(1), "fast|0|");
    // Saves the remaining row explicitly, so that the property is compared with what the grid
    // holds now.
    ASSERT_TRUE(m_grid.SaveValuesFromRangeColumn(&property));
    ASSERT_EQ(property.GetPossibleValues().GetSize(), 1);
    EXPECT_STREQ(property.GetPossibleValues()[0].GetValue(), "fast");
}

TEST_F(ValueGridTest, ABooleanGetsBothTextsOnceWithTheChosenOneAsDefault)
{
    QvProperty property("Trace", "", srvlink2::QV_TYPE_BOOLEAN, "agent restart");
    property.SetCustomerFlag(QvProperty::CF_TRUE_FALSE);
    // Starts with no multiple values, so the 1 expected below must have been set by the grid.
    property.SetMaxMultipleValues(0);
    m_grid.LoadProperty(&m_owner, &property);
    m_grid.SetCommandCell(0, 0);
    // One command adds two rows. Index 1 picks False, which becomes row 1 with the default tick;
    // True follows as row 2 without one. The default cell is then protected and the count field is
    // off, so the number of defaults stays 1.
    m_script.NextDialog().Select(IDC_VALUE_BOOLEAN, 1).Press(IDOK);
    m_grid.OnAddValue();
    ASSERT_EQ(m_grid.GetRowCount(), 2u);
    EXPECT_EQ(Row(1), "False|1|");
    EXPECT_EQ(Row(2), "True|0|");
    EXPECT_TRUE(m_grid.IsCellProtected(1, 2));
    CString strCount;
    m_owner.GetDlgItemText(IDC_MAX_VALUES, strCount);
    EXPECT_STREQ(strCount, "1");
    EXPECT_FALSE(m_owner.GetDlgItem(IDC_MAX_VALUES)->IsWindowEnabled());
    EXPECT_EQ(property.GetNumOfMultiValues(), 1);
    // Once both texts are there, no further value can be added.
    m_grid.SetCommandCell(0, 0);
    EXPECT_FALSE(m_grid.CanAppendValue());
}

} // namespace
