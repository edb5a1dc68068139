// The general page on the fixture template: loaded, saved with its
// refusals (a table), the description cut at 255 UTF-8 bytes on a character
// boundary as it is typed, and the layout.
#include "portstest_p.h"

#include <flowwrightsheet/ctmplproppagegeneral.h>

#include "flowwrightsheetres.h"

#include <flowwrightmodel/czttemplatedom.h>

#include <afx/ccombobox.h>
#include <afx/crect.h>
#include <afx/winmsg.h>
#include <afx/winstyles.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using flowwright::CTmplPropPageGeneral;

namespace flowwrighttest {
namespace {

// Tests the general page as a child of a plain window, without a property sheet around it, on the
// document of the host that the base fixture provides. Values go in through the page's controls,
// and TransferData moves them: true writes the controls to the document, false fills them from it.
// Definition reads the document's side, so a test can tell what was shown from what was stored.
// The frame is created before the page and destroyed before the base fixture's own tear-down.
class GeneralPage : public SheetPagesTest {
protected:
    void SetUp() override
    {
        SheetPagesTest::SetUp();
        ASSERT_TRUE(m_frame.CreateEx(0, nullptr, "Template Definitions", WS_POPUP | WS_CAPTION | WS_VISIBLE,
                                     CRect(0, 0, 520, 380), nullptr, 0));
        // Set before the first load, so that the recording sheet would count a change notice sent
        // while loading.
        m_page.SetSheet(&m_sheet);
        ASSERT_TRUE(m_page.Create(IDD_TMPL_GENERAL, &m_frame));
        m_page.ShowWindow(SW_SHOW);
        m_page.MoveWindow(0, 0, 520, 380);
        ASSERT_TRUE(m_page.TransferData(false));
    }
    void TearDown() override
    {
        // Destroying the frame takes the page's window with it, as its child. The base fixture is
        // torn down after that, while no window uses it any more.
        m_frame.DestroyWindow();
        SheetPagesTest::TearDown();
    }

    std::string Text(int nId)
    {
        CString strText;
        m_page.GetDlgItemText(nId, strText);
        return strText.GetString();
    }
    // Types the description as the user does (the edit's change notice).
    void TypeDescription(const std::string& text)
    {
        m_page.SetDlgItemText(IDC_TMPL_DESCRIPTION, text.c_str());
        m_page.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TMPL_DESCRIPTION, EN_CHANGE),
                           reinterpret_cast<LPARAM>(m_page.GetDlgItem(IDC_TMPL_DESCRIPTION)->GetSafeHwnd()));
    }
    // The five stored fields joined by bars, so one comparison covers them all; the fixture
    // template gives "Orders|Orders from the shop|Best Effort|orders|true".
    std::string Definition()
    {
        CString strName, strDescription, strLevel, strPackage, strLongLived;
        m_pHost->m_dom.ReadTemplateDefinition(strName, strDescription, strLevel, strPackage, strLongLived);
        return std::string(strName.GetString()) + "|" + strDescription.GetString() + "|" + strLevel.GetString() + "|" +
               strPackage.GetString() + "|" + strLongLived.GetString();
    }

    CWnd m_frame;
    CTmplPropPageGeneral m_page;
};

TEST_F(GeneralPage, LoadsTheTemplateDefinition)
{
    EXPECT_EQ(Text(IDC_TMPL_NAME), "Orders");
    EXPECT_EQ(Text(IDC_TMPL_DESCRIPTION), "Orders from the shop");
    EXPECT_EQ(Text(IDC_TMPL_LEVEL), "Best Effort");
    EXPECT_EQ(Text(IDC_TMPL_PACKAGE), "orders");
    EXPECT_EQ(m_page.IsDlgButtonChecked(IDC_TMPL_LONG_LIVED), static_cast<UINT>(BST_CHECKED));
    auto* pLevel = static_cast<CComboBox*>(m_page.GetDlgItem(IDC_TMPL_LEVEL));
    ASSERT_EQ(pLevel->GetCount(), 4);
    CString strLevel;
    pLevel->GetLBText(2, strLevel);
    EXPECT_EQ(strLevel, "Best Effort");
    // Loading is no change.
    EXPECT_EQ(m_sheet.m_nSetModified, 0);
    EXPECT_TRUE(SavePicture(m_frame, "flowwright-general-page"));
}

TEST_F(GeneralPage, SavingRefusesQuotesAndBadPackagesAndWritesTheRest)
{
    struct Case {
        const char* pszDescription;
        std::string package;
        bool bSaved;
        // The message's beginning (empty: none).
        std::string message;
    };
    // The refused packages cover a leading digit, too great a length (81 letters) and characters
    // that are not allowed. "%s%n" also shows that the package name enters the message as plain
    // text and is not read as a format.
    const Case cases[] = {
        {"Orders' log", "orders", false, SheetText(IDS_DESCRIPTION_QUOTES)},
        {"The \"shop\"", "orders", false, SheetText(IDS_DESCRIPTION_QUOTES)},
        {"Plain", "9orders", false, SheetMessage(IDS_PACKAGE_INVALID, {"9orders", ""})},
        {"Plain", std::string(81, 'p'), false, SheetMessage(IDS_PACKAGE_INVALID, {std::string(81, 'p'), ""})},
        {"Plain", "%s%n", false, SheetMessage(IDS_PACKAGE_INVALID, {"%s%n", ""})},
        // An empty package is not checked.
        {"Plain", "", true, ""},
        {"Plain", "com.shop.orders", true, ""},
        {"Plain", "shop_orders", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszDescription + std::string(" / ") + c.package);
        // A refused save leaves the bad text in the controls, so each case starts again from the
        // document.
        ASSERT_TRUE(m_page.TransferData(false));
        const std::string strBefore = Definition();
        m_page.SetDlgItemText(IDC_TMPL_DESCRIPTION, c.pszDescription);
        m_page.SetDlgItemText(IDC_TMPL_PACKAGE, c.package.c_str());
        // A new script for each case, so the boxes counted below come from this one save.
        CModalScript script;
        EXPECT_EQ(m_page.TransferData(true), c.bSaved);
        const std::vector<std::string> boxes = BoxTexts(script);
        if (c.message.empty()) {
            EXPECT_TRUE(boxes.empty());
            EXPECT_EQ(Definition(), std::string("Orders|") + c.pszDescription + "|Best Effort|" + c.package + "|true");
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            // The expected text was made with an empty second argument, so it matches just the
            // start of the message shown.
            EXPECT_EQ(boxes[0].substr(0, c.message.size()), c.message);
            // A refusal must store nothing, not even the field that was valid.
            EXPECT_EQ(Definition(), strBefore);
        }
    }
    // Level and long-lived switch; the name is never written.
    m_page.SetDlgItemText(IDC_TMPL_NAME, "Renamed");
    static_cast<CComboBox*>(m_page.GetDlgItem(IDC_TMPL_LEVEL))->SelectString(-1, "Stringent");
    m_page.CheckDlgButton(IDC_TMPL_LONG_LIVED, BST_UNCHECKED);
    ASSERT_TRUE(m_page.TransferData(true));
    // "Plain" and "shop_orders" are left from the last accepted case. The name typed above does
    // not appear.
    EXPECT_EQ(Definition(), "Orders|Plain|Stringent|shop_orders|false");
}

TEST_F(GeneralPage, TheDescriptionIsCutAt255BytesOnACharacterBoundary)
{
    const std::string strTwoByte = "\xc3\xa9";       // e acute
    const std::string strThreeByte = "\xe2\x82\xac"; // euro sign
    std::string twoByte;
    for (int i = 0; i < 300; ++i)
        twoByte += strTwoByte;
    // The single leading byte shifts the character boundaries to 1 + 3n, so they differ from those
    // of the two-byte text.
    std::string threeByte = "a";
    for (int i = 0; i < 100; ++i)
        threeByte += strThreeByte;
    struct Case {
        std::string typed;
        std::string kept;
    };
    // Two-byte characters end at even offsets, so 255 would split one and 254 bytes stay, 127
    // characters. In the three-byte text the last boundary within the limit is 1 + 3 * 84 = 253. A
    // text of exactly 255 bytes is not cut.
    const Case cases[] = {
        {std::string(300, 'x'), std::string(255, 'x')},
        {twoByte, twoByte.substr(0, 254)},
        {threeByte, threeByte.substr(0, 253)},
        {std::string(255, 'y'), std::string(255, 'y')},
        {"short", "short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kept.size());
        // Cleared for each case, because the flag would otherwise still be set from the case
        // before.
        m_sheet.m_bModified = false;
        TypeDescription(c.typed);
        EXPECT_EQ(Text(IDC_TMPL_DESCRIPTION), c.kept);
        EXPECT_TRUE(m_sheet.m_bModified);
        EXPECT_EQ(std::string(CTmplPropPageGeneral::CutDescription(c.typed.c_str()).GetString()), c.kept);
    }
    // What was kept is what is saved.
    TypeDescription(twoByte);
    ASSERT_TRUE(m_page.TransferData(true));
    EXPECT_EQ(Definition(), "Orders|" + twoByte.substr(0, 254) + "|Best Effort|orders|true");
}

TEST_F(GeneralPage, TheLayoutFollowsThePagesSize)
{
    m_page.MoveWindow(0, 0, 640, 480);
    CRect name;
    m_page.GetDlgItem(IDC_TMPL_NAME)->GetWindowRect(&name);
    m_page.ScreenToClient(&name);
    // The margin is read from the name field and then expected at the other edges.
    const int m = name.left;
    EXPECT_EQ(name.right, 640 - m);
    CRect package;
    m_page.GetDlgItem(IDC_TMPL_PACKAGE)->GetWindowRect(&package);
    m_page.ScreenToClient(&package);
    EXPECT_EQ(package.bottom, 480 - m);
    EXPECT_EQ(package.right, 640 - m);
    CRect description;
    m_page.GetDlgItem(IDC_TMPL_DESCRIPTION)->GetWindowRect(&description);
    m_page.ScreenToClient(&description);
    EXPECT_EQ(description.right, 640 - m);
    // Below the description come the level's row and the package, with three margins between and
    // under them. With a margin of 10 and a package 20 high, the description ends at 480 - 30 - 40
    // = 410 and the package begins at 450, which leaves the level 40 to lie in.
    EXPECT_EQ(description.bottom, 480 - 3 * m - 2 * package.Height());
    CRect level;
    m_page.GetDlgItem(IDC_TMPL_LEVEL)->GetWindowRect(&level);
    m_page.ScreenToClient(&level);
    EXPECT_GT(level.top, description.bottom);
    EXPECT_LT(level.bottom, package.top);
    // The page has had this size since the start of the test; the frame grows now so that the
    // picture shows all of it.
    m_frame.MoveWindow(0, 0, 640, 480);
    EXPECT_TRUE(SavePicture(m_frame, "flowwright-general-page-large"));
}

} // namespace
} // namespace flowwrighttest
