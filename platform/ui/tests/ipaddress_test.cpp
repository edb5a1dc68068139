// The IP address control: the address in and out as four fields, blank
// fields, typing with the dot moving on, the window text "a.b.c.d" both
// ways, field ranges applied when a field is left, and the notices the
// parent hears (EN_CHANGE for every change, IPN_FIELDCHANGED for a field left).
#include "uitestids.h"

#include <afx/cdialog.h>
#include <afx/cipaddressctrl.h>
#include <afx/cwinapp.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class CAddressParent : public CWnd {
public:
    int m_nChanges = 0;
    std::vector<std::pair<int, int>> m_fieldsLeft; // field, value

protected:
    afx_msg void OnChange() { ++m_nChanges; }
    afx_msg void OnFieldChanged(NMHDR* pNMHDR, LRESULT*)
    {
        auto* nm = reinterpret_cast<NMIPADDRESS*>(pNMHDR);
        m_fieldsLeft.emplace_back(nm->iField, nm->iValue);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CAddressParent, CWnd)
    ON_EN_CHANGE(7, OnChange)
    ON_NOTIFY(IPN_FIELDCHANGED, 7, OnFieldChanged)
END_MESSAGE_MAP()

class IpAddressTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_parent.CreateEx(0, nullptr, "address", WS_OVERLAPPEDWINDOW, 0, 0, 300, 100, nullptr, nullptr));
        m_parent.ShowWindow(SW_SHOW);
    }
    void TearDown() override { m_parent.DestroyWindow(); }

    QLineEdit* Field(CIPAddressCtrl& ctrl, int i) { return ctrl.GetWidget()->findChildren<QLineEdit*>().at(i); }

    CAddressParent m_parent;
};

TEST_F(IpAddressTest, TheAddressGoesInAndComesOutAsFourFields)
{
    CIPAddressCtrl ctrl;
    ASSERT_TRUE(ctrl.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 160, 22), &m_parent, 7));
    EXPECT_TRUE(ctrl.IsBlank());
    DWORD address = 1;
    EXPECT_EQ(ctrl.GetAddress(address), 0);
    EXPECT_EQ(address, 0u);

    ctrl.SetAddress(MAKEIPADDRESS(192, 168, 10, 7));
    EXPECT_FALSE(ctrl.IsBlank());
    EXPECT_EQ(ctrl.GetAddress(address), 4);
    EXPECT_EQ(address, MAKEIPADDRESS(192, 168, 10, 7));
    BYTE b0 = 0, b1 = 0, b2 = 0, b3 = 0;
    ctrl.GetAddress(b0, b1, b2, b3);
    EXPECT_EQ(b0, 192);
    EXPECT_EQ(b3, 7);
    EXPECT_EQ(ctrl.GetAddressText(), CString("192.168.10.7"));

    // The window text sets the fields too; what is not a field value is blank.
    ctrl.SetWindowText("10.0.x.300");
    EXPECT_EQ(ctrl.GetAddress(address), 2);
    EXPECT_EQ(address, MAKEIPADDRESS(10, 0, 0, 0));
    CString text;
    ctrl.GetWindowText(text);
    EXPECT_EQ(text, CString("10.0.."));

    ctrl.ClearAddress();
    EXPECT_TRUE(ctrl.IsBlank());
    // Setting the address from the program is no change the parent hears of.
    EXPECT_EQ(m_parent.m_nChanges, 0);
}

TEST_F(IpAddressTest, TypingMovesOnAtTheDotAndTheParentHearsEveryChange)
{
    CIPAddressCtrl ctrl;
    ASSERT_TRUE(ctrl.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 160, 22), &m_parent, 7));
    ctrl.SetFieldRange(3, 1, 200);
    ctrl.SetFieldFocus(0);
    QApplication::processEvents();
    // Letters are refused; a dot moves on; the third digit moves on by itself.
    for (const char ch : std::string("12x7.0.255250"))
        QTest::keyClick(QApplication::focusWidget(), ch);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(ctrl.GetAddressText(), CString("127.0.255.200")) << "the last field brought into its range";
    EXPECT_GE(m_parent.m_nChanges, 9);
    // Every field left after a change was told, the last with its value in range.
    ASSERT_FALSE(m_parent.m_fieldsLeft.empty());
    EXPECT_EQ(m_parent.m_fieldsLeft.front(), std::make_pair(0, 127));
    EXPECT_EQ(m_parent.m_fieldsLeft.back(), std::make_pair(3, 200));

    // Backspace in an empty field goes back to the one before.
    ctrl.ClearAddress();
    ctrl.SetFieldFocus(1);
    QApplication::processEvents();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    EXPECT_EQ(QApplication::focusWidget(), Field(ctrl, 0));
}

TEST_F(IpAddressTest, ADialogTemplateMakesItByItsClassName)
{
    CDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_ADDRESS));
    auto* ctrl = static_cast<CIPAddressCtrl*>(dlg.GetDlgItem(IDC_ADDRESS));
    ASSERT_NE(ctrl, nullptr);
    EXPECT_TRUE(ctrl->IsKindOf(RUNTIME_CLASS(CIPAddressCtrl)));
    ctrl->SetAddress(127, 0, 0, 1);
    CString text;
    dlg.GetDlgItemText(IDC_ADDRESS, text);
    EXPECT_EQ(text, CString("127.0.0.1"));
    dlg.DestroyWindow();
}

} // namespace
