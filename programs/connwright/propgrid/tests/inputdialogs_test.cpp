// The small input dialogs through modal scripts: the new property name
// (blanks, the naming rule), the value typed again, and the memory size
// (reading "512m" and "64k", correcting the number, the unit reset), and
// the whole-number reader they share with the grids' rules.
#include "propgridtest_p.h"

#include <connwrightpropgrid/cinputdialogs.h>

#include "connwrightpropgridres.h"

#include <afx/ccombobox.h>
#include <afx/commctrl.h>
#include <afx/winmsg.h>

namespace {

using connwright::CDlgNewProperty;
using connwright::CDlgVerify;
using connwright::CInput;
using propgridtest::PropGridTest;

class InputDialogsTest : public PropGridTest {
protected:
    CModalScript m_script;
};

TEST_F(InputDialogsTest, NewPropertyNameKeepsTheDialogOpenUntilItIsValid)
{
    CDlgNewProperty dialog;
    dialog.m_strCaption = "New Property";
    dialog.m_strName = "Host   ";
    CString strShown, strTitle;
    bool bOkEnabledForBlanks = true;
    m_script.NextDialog()
        .Do([&](CWnd& wnd) {
            SavePicture(wnd, "connwright-newproperty");
            wnd.GetDlgItemText(IDC_PROPERTY_NAME, strShown);
            wnd.GetWindowText(strTitle);
        })
        .SetText(IDC_PROPERTY_NAME, "   ")
        .Do([&](CWnd& wnd) { bOkEnabledForBlanks = wnd.GetDlgItem(IDOK)->IsWindowEnabled() != FALSE; })
        .SetText(IDC_PROPERTY_NAME, "9lives")
        .Press(IDOK)
        .SetText(IDC_PROPERTY_NAME, "  Port")
        .Press(IDOK)
        .SetText(IDC_PROPERTY_NAME, "Port  ")
        .Press(IDOK);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(strShown, "Host");
    EXPECT_EQ(strTitle, "New Property");
    EXPECT_FALSE(bOkEnabledForBlanks);
    EXPECT_EQ(dialog.m_strName, "Port");
    // Leading blanks stay, and the naming rule refuses them as it refuses a digit first.
    const auto boxes = m_script.GetBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "The property name 9lives is not valid.");
}

TEST_F(InputDialogsTest, NewPropertyNameOfBlanksIsEmpty)
{
    CDlgNewProperty dialog;
    m_script.NextDialog().SetText(IDC_PROPERTY_NAME, "Port").Do([](CWnd& wnd) {
        wnd.SetDlgItemText(IDC_PROPERTY_NAME, "    ");
        wnd.SendMessage(WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    const auto boxes = m_script.GetBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Enter a name for the property.");
}

TEST_F(InputDialogsTest, VerifyGivesWhatWasTyped)
{
    CDlgVerify dialog;
    m_script.NextDialog().SetText(IDC_VERIFY_VALUE, "Secret").Press(IDOK);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_strValue, "Secret");
}

TEST_F(InputDialogsTest, MemorySizeOpensWithNumberAndUnitAndCorrectsTheNumber)
{
    struct Case {
        const char* value;
        const char* number;
        int unit;
    } cases[] = {{"512m", "512", 1}, {"64k", "64", 0}, {"plenty", "", 0}};
    for (const Case& c : cases) {
        CInput dialog(c.value);
        CString strNumber;
        int nUnit = -1;
        m_script.NextDialog().Do([&](CWnd& wnd) {
            wnd.GetDlgItemText(IDC_MEMORY_NUMBER, strNumber);
            nUnit = static_cast<CComboBox*>(wnd.GetDlgItem(IDC_MEMORY_UNIT))->GetCurSel();
        });
        dialog.DoModal();
        if (*c.number != '\0') {
            EXPECT_EQ(strNumber, c.number) << c.value;
        }
        EXPECT_EQ(nUnit, c.unit) << c.value;
    }

    // Typing corrects the number; a unit change resets it to 1; OK joins number and unit.
    CInput dialog("100k");
    CString strAfterLong, strAfterZero, strAfterUnit;
    m_script.NextDialog()
        .Do([](CWnd& wnd) { SavePicture(wnd, "connwright-memorysize"); })
        .SetText(IDC_MEMORY_NUMBER, "12345")
        .Do([&](CWnd& wnd) { wnd.GetDlgItemText(IDC_MEMORY_NUMBER, strAfterLong); })
        .SetText(IDC_MEMORY_NUMBER, "0")
        .Do([&](CWnd& wnd) { wnd.GetDlgItemText(IDC_MEMORY_NUMBER, strAfterZero); })
        .Select(IDC_MEMORY_UNIT, 1)
        .Do([&](CWnd& wnd) { wnd.GetDlgItemText(IDC_MEMORY_NUMBER, strAfterUnit); })
        .SetText(IDC_MEMORY_NUMBER, "768")
        .Press(IDOK);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(strAfterLong, "1023");
    EXPECT_EQ(strAfterZero, "1");
    EXPECT_EQ(strAfterUnit, "1");
    EXPECT_EQ(dialog.m_strValue, "768m");
}

TEST_F(InputDialogsTest, SpinStepsBeyondTheUnitChangeTheUnit)
{
    CInput dialog("1023k");
    int nAfterUp = -1, nAfterDown = -1;
    auto step = [](CWnd& wnd, int nPos, int nDelta) {
        NMUPDOWN nm{};
        nm.hdr.idFrom = IDC_MEMORY_SPIN;
        nm.hdr.code = UDN_DELTAPOS;
        nm.hdr.hwndFrom = wnd.GetDlgItem(IDC_MEMORY_SPIN)->GetSafeHwnd();
        nm.iPos = nPos;
        nm.iDelta = nDelta;
        wnd.SendMessage(WM_NOTIFY, IDC_MEMORY_SPIN, reinterpret_cast<LPARAM>(&nm));
    };
    m_script.NextDialog()
        .Do([&](CWnd& wnd) {
            step(wnd, 1023, 1);
            nAfterUp = static_cast<CComboBox*>(wnd.GetDlgItem(IDC_MEMORY_UNIT))->GetCurSel();
            step(wnd, 1, -1);
            nAfterDown = static_cast<CComboBox*>(wnd.GetDlgItem(IDC_MEMORY_UNIT))->GetCurSel();
        })
        .Press(IDCANCEL);
    dialog.DoModal();
    EXPECT_EQ(nAfterUp, 1);
    EXPECT_EQ(nAfterDown, 0);
}

TEST(MemoryNumber, CorrectionTable)
{
    struct Case {
        const char* text;
        const char* corrected;
        bool beep;
    } cases[] = {{"", "", false},    {"1", "1", false},      {"1023", "1023", false}, {"1024", "1023", false},
                 {"0", "1", false},  {"-5", "1", false},     {"abc", "1", false},     {"12345", "1023", true},
                 {"-0", "1", false}, {"99999", "1023", true}};
    for (const Case& c : cases) {
        bool bBeep = false;
        EXPECT_EQ(CInput::CorrectNumber(c.text, bBeep), c.corrected) << c.text;
        EXPECT_EQ(bBeep, c.beep) << c.text;
    }
}

} // namespace
