// Links and mouse presses in the rich edit control: the link effect is kept
// per character and reads back through the selection's format; with
// ENM_MOUSEEVENTS each press reaches the parent as EN_MSGFILTER (point,
// buttons), whose non-zero answer swallows it; CharFromPos finds the
// character under a point.
#include "uitestutil.h"

#include <afx/crichedit.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

constexpr UINT kLinkEditId = 1102;

class CMouseParent : public CWnd {
public:
    int m_nPresses = 0;
    MSGFILTER m_last{};
    LRESULT m_answer = 0;

protected:
    afx_msg void OnMsgFilter(NMHDR* pNMHDR, LRESULT* pResult)
    {
        ++m_nPresses;
        m_last = *reinterpret_cast<MSGFILTER*>(pNMHDR);
        *pResult = m_answer;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CMouseParent, CWnd)
    ON_NOTIFY(EN_MSGFILTER, kLinkEditId, OnMsgFilter)
END_MESSAGE_MAP()

DWORD EffectsAt(CRichEditCtrl& edit, long first, long last, DWORD& mask)
{
    edit.SetSel(first, last);
    CHARFORMAT cf{};
    cf.cbSize = sizeof(cf);
    mask = edit.GetSelectionCharFormat(cf);
    return cf.dwEffects;
}

void Press(QWidget* viewport, QPoint at, Qt::MouseButton button)
{
    QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), button, button, Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
}

} // namespace

TEST(RichEditLinks, LinkEffectIsKeptPerCharacter)
{
    CMouseParent parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "host", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr));
    CRichEditCtrl edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(0, 0, 300, 200), &parent, kLinkEditId));
    edit.SetWindowText("see Order.Id line 4");
    edit.SetSel(4, 12);
    CHARFORMAT cf{};
    cf.cbSize = sizeof(cf);
    cf.dwMask = CFM_LINK;
    cf.dwEffects = CFE_LINK;
    ASSERT_TRUE(edit.SetSelectionCharFormat(cf));

    DWORD mask = 0;
    EXPECT_TRUE(EffectsAt(edit, 5, 6, mask) & CFE_LINK);
    EXPECT_TRUE(mask & CFM_LINK);
    EXPECT_TRUE(EffectsAt(edit, 5, 6, mask) & CFE_UNDERLINE) << "a link is drawn underlined";
    EXPECT_FALSE(EffectsAt(edit, 1, 2, mask) & CFE_LINK);
    EXPECT_FALSE(EffectsAt(edit, 13, 14, mask) & CFE_LINK);
    EffectsAt(edit, 2, 6, mask);
    EXPECT_FALSE(mask & CFM_LINK) << "a selection across a link's edge has no single link state";

    // Taking the effect away again.
    edit.SetSel(4, 12);
    cf.dwEffects = 0;
    edit.SetSelectionCharFormat(cf);
    EXPECT_FALSE(EffectsAt(edit, 5, 6, mask) & (CFE_LINK | CFE_UNDERLINE));
}

TEST(RichEditLinks, MousePressesReachTheParentWithTheMask)
{
    CMouseParent parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "host", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr));
    CRichEditCtrl edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(0, 0, 300, 200), &parent, kLinkEditId));
    edit.SetWindowText("first line\nsecond line");
    parent.ShowWindow(SW_SHOW);
    QApplication::processEvents();
    auto* text = qobject_cast<QTextEdit*>(edit.GetWidget());
    ASSERT_NE(text, nullptr);
    QWidget* viewport = text->viewport();
    const QRect second = text->cursorRect(QTextCursor(text->document()->findBlockByNumber(1)));
    const QPoint at(second.left() + 2, second.center().y());

    Press(viewport, at, Qt::LeftButton);
    EXPECT_EQ(parent.m_nPresses, 0) << "no notification without ENM_MOUSEEVENTS";

    edit.SetEventMask(ENM_MOUSEEVENTS);
    edit.SetSel(0, 0);
    Press(viewport, at, Qt::LeftButton);
    ASSERT_EQ(parent.m_nPresses, 1);
    EXPECT_EQ(parent.m_last.msg, static_cast<UINT>(WM_LBUTTONDOWN));
    EXPECT_EQ(parent.m_last.wParam, static_cast<WPARAM>(MK_LBUTTON));
    EXPECT_EQ(parent.m_last.nmhdr.idFrom, kLinkEditId);
    const CPoint point(LOWORD(parent.m_last.lParam), HIWORD(parent.m_last.lParam));
    EXPECT_EQ(point.x, at.x());
    EXPECT_EQ(point.y, at.y());
    const int character = edit.CharFromPos(point);
    EXPECT_EQ(edit.LineFromChar(character), 1) << "the point lies on the second line";
    long start = 0;
    long end = 0;
    edit.GetSel(start, end);
    EXPECT_EQ(start, edit.LineIndex(1)) << "a press the parent lets through moves the caret";

    parent.m_answer = 1;
    edit.SetSel(0, 0);
    Press(viewport, at, Qt::RightButton);
    ASSERT_EQ(parent.m_nPresses, 2);
    EXPECT_EQ(parent.m_last.msg, static_cast<UINT>(WM_RBUTTONDOWN));
    edit.GetSel(start, end);
    EXPECT_EQ(start, 0) << "a swallowed press leaves the caret";
}
