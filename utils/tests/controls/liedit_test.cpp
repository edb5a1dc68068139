// CLiEdit: which typed characters each filter lets through.
#include <utils/liedit.h>

#include <afx/cwnd.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

// Types characters into a CLiEdit as Qt key events and compares the text that remains. KeyOf
// supplies the key code and Type sends each event synchronously to the edit's widget, so the text
// can be read as soon as Type returns. TypeInto uses a new edit for each call, which keeps the
// rows of the table independent.
int KeyOf(char c)
{
    if (c >= '0' && c <= '9')
        return Qt::Key_0 + (c - '0');
    if (c >= 'a' && c <= 'z')
        return Qt::Key_A + (c - 'a');
    switch (c) {
    case '.': return Qt::Key_Period;
    case '-': return Qt::Key_Minus;
    case '+': return Qt::Key_Plus;
    case '\b': return Qt::Key_Backspace;
    default: return Qt::Key_unknown;
    }
}

void Type(CWnd& edit, const std::string& keys)
{
    for (const char c : keys) {
        // Control characters other than backspace carry the Control modifier, as Ctrl+C does with
        // the text '\x03'.
        QKeyEvent key(QEvent::KeyPress, KeyOf(c), c < ' ' && c != '\b' ? Qt::ControlModifier : Qt::NoModifier,
                      QString(QChar(c)));
        QApplication::sendEvent(edit.GetWidget(), &key);
    }
}

class LiEditTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "p", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr));
    }
    CString TypeInto(UINT filter, const std::string& keys)
    {
        CLiEdit edit(filter);
        // ASSERT_TRUE returns without a value and cannot be used in a function that returns a
        // CString.
        EXPECT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 20), &parent, 1));
        Type(edit, keys);
        CString text;
        edit.GetWindowText(text);
        return text;
    }
    CWnd parent;
};

TEST_F(LiEditTest, FiltersLetThroughTheirCharacters)
{
    struct Case {
        UINT filter;
        const char* keys;
        const char* expected;
    };
    // In "12.5.-a" the second point is a duplicate, the minus lacks LIEDIT_SIGNED and the letter
    // fits no flag. In "+-1" the minus comes after a sign and the digit lacks LIEDIT_NUMERIC.
    // Backspace passes: "12\b3" becomes 1, then 13.
    const Case cases[] = {
        {LIEDIT_NUMERIC | LIEDIT_DECIMAL, "12.5.-a", "12.5"},
        {LIEDIT_NUMERIC | LIEDIT_SIGNED, "-12+-", "-12"},
        {LIEDIT_SIGNED, "+-1", "+"},
        {LIEDIT_DECIMAL, "..1", "."},
        {LIEDIT_NUMERIC, "12\b3", "13"},
        {0, "1a.-", ""},
        // Control keys (copy 3, paste 22, cut 24) are dropped by every filter.
        {LIEDIT_NUMERIC | LIEDIT_DECIMAL | LIEDIT_SIGNED, "1\x03\x16\x18", "1"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(TypeInto(c.filter, c.keys), c.expected) << "filter " << c.filter << " keys " << c.keys;
}

TEST_F(LiEditTest, NoDigitInFrontOfASign)
{
    CLiEdit edit(LIEDIT_NUMERIC | LIEDIT_SIGNED);
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 20), &parent, 1));
    Type(edit, "-12");
    // With the caret before the minus, a digit would give "3-12" and a plus would give a second
    // sign; both are refused.
    edit.SetSel(0, 0);
    Type(edit, "3+");
    CString text;
    edit.GetWindowText(text);
    EXPECT_STREQ(text, "-12");
    // The new filter applies to later typing only: "-12" stays although LIEDIT_DECIMAL allows
    // neither signs nor digits.
    edit.SetLieFilter(LIEDIT_DECIMAL);
    EXPECT_EQ(edit.GetLieFilter(), static_cast<UINT>(LIEDIT_DECIMAL));
    edit.SetSel(3, 3);
    Type(edit, "5.");
    edit.GetWindowText(text);
    EXPECT_STREQ(text, "-12.");
}

} // namespace

// Return and Escape typed into the edit go on to the window around it (a
// dialog's default and cancel buttons take them there) and leave no
// character in it.
TEST_F(LiEditTest, ReturnAndEscapeGoOnToTheWindowAroundTheEdit)
{
    CLiEdit edit(LIEDIT_NUMERIC);
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 20), &parent, 1));
    Type(edit, "12");
    for (const auto& [key, text] : {std::pair{Qt::Key_Return, '\r'}, std::pair{Qt::Key_Escape, '\x1b'}}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(QChar(text)));
        QApplication::sendEvent(edit.GetWidget(), &press);
        // Qt offers a key press that was not accepted to the parent widget, so the flag shows
        // whether the key goes on.
        EXPECT_FALSE(press.isAccepted()) << "key " << key << " went on";
    }
    CString typed;
    edit.GetWindowText(typed);
    EXPECT_STREQ(typed, "12");
}
