// The colour button of the settings pages: its stored value, and the well
// kept shut on the colours page while its check box 1098 is checked.
#include "diagramtest_p.h"

#include <flowwrightdiagram/secwellbuttoncustom.h>

#include <afx/cbutton.h>
#include <afx/crect.h>
#include <afx/wingdi.h>
#include <afx/winstyles.h>

#include <gtest/gtest.h>

#include <string>

using flowwright::SECWellButtonCustom;

namespace flowwrighttest {

// Stand-ins of the two settings pages with the check box: the colours page
// is known by its class name.
class CPPCustomColors : public CWnd {
    DECLARE_DYNAMIC(CPPCustomColors)
};
IMPLEMENT_DYNAMIC(CPPCustomColors, CWnd)

class CPPCustomGeneral : public CWnd {
    DECLARE_DYNAMIC(CPPCustomGeneral)
};
IMPLEMENT_DYNAMIC(CPPCustomGeneral, CWnd)

} // namespace flowwrighttest

namespace {

using flowwrighttest::CPPCustomColors;
using flowwrighttest::CPPCustomGeneral;

void MakePage(CWnd& page, CButton& check, SECWellButtonCustom& button)
{
    ASSERT_TRUE(
        page.CreateEx(0, nullptr, "Colours", WS_POPUP | WS_CAPTION | WS_VISIBLE, CRect(0, 0, 240, 90), nullptr, 0));
    ASSERT_TRUE(check.Create("&Black and white", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(10, 44, 200, 64), &page,
                             SECWellButtonCustom::kInertCheckId));
    ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 70, 34), &page, 1101));
    button.SetColor(RGB(0, 128, 0));
}

TEST(ColorButton, KeepsItsValue)
{
    SECWellButtonCustom button;
    EXPECT_EQ(button.GetValue(), 0u);
    button.SetValue(0xFF00FFu);
    EXPECT_EQ(button.GetValue(), 0xFF00FFu);
}

TEST(ColorButton, TheColoursPagesCheckBoxKeepsTheWellShut)
{
    struct Case {
        bool bColorsPage;
        bool bChecked;
        bool bOpens;
    };
    const Case cases[] = {
        {true, true, false}, {true, false, true}, {false, true, true}, // another page's box 1098 has no say
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bColorsPage) + std::to_string(c.bChecked));
        CPPCustomColors colors;
        CPPCustomGeneral general;
        CWnd& page = c.bColorsPage ? static_cast<CWnd&>(colors) : static_cast<CWnd&>(general);
        CButton check;
        SECWellButtonCustom button;
        MakePage(page, check, button);
        check.SetCheck(c.bChecked ? BST_CHECKED : BST_UNCHECKED);
        EXPECT_EQ(button.OpenColorWell() != FALSE, c.bOpens || c.bChecked);
        EXPECT_EQ(button.IsWellOpen() != FALSE, c.bOpens);
        if (c.bOpens) {
            EXPECT_TRUE(flowwrighttest::SavePicture(button, "flowwright-color-button"));
            button.CloseWell();
        }
        // A click does the same.
        button.Click();
        EXPECT_EQ(button.IsWellOpen() != FALSE, c.bOpens);
        button.CloseWell();
        page.DestroyWindow();
    }
}

} // namespace
