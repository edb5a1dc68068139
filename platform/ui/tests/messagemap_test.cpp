// Message maps: commands, ranges, notifications, reflected notifications,
// WM_USER + n with SendMessage (immediate) and PostMessage (queued), pumping
// with the quit message, update handlers, window messages from Qt events, timers.
#include "uitestutil.h"

#include <afx/ccmdui.h>
#include <afx/cedit.h>
#include <afx/cdc.h>
#include <afx/cstatic.h>
#include <afx/ctooltipctrl.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QPalette>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr UINT WM_APP_PING = WM_USER + 110;
constexpr UINT ID_A = 40001;
constexpr UINT ID_RANGE_FIRST = 40010;
constexpr UINT ID_RANGE_LAST = 40019;
constexpr UINT ID_DISABLED = 40020;

class CBaseWnd : public CWnd {
public:
    std::vector<std::string> log;

protected:
    afx_msg void OnA() { log.push_back("base A"); }
    afx_msg void OnDisabled() { log.push_back("disabled ran"); }
    afx_msg void OnUpdateDisabled(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseWnd, CWnd)
    ON_COMMAND(ID_A, OnA)
    ON_COMMAND(ID_DISABLED, OnDisabled)
    ON_UPDATE_COMMAND_UI(ID_DISABLED, OnUpdateDisabled)
END_MESSAGE_MAP()

class CTestWnd : public CBaseWnd {
public:
    WPARAM lastWParam = 0;
    LPARAM lastLParam = 0;
    UINT lastRange = 0;
    int edits = 0;
    int sizes = 0;
    int timers = 0;
    UINT lastChar = 0;
    int lastNotify = 0;
    std::vector<std::string> m_editNotices;

protected:
    afx_msg void OnA() { log.push_back("derived A"); }
    afx_msg void OnRange(UINT nID) { lastRange = nID; }
    afx_msg LRESULT OnPing(WPARAM wParam, LPARAM lParam)
    {
        lastWParam = wParam;
        lastLParam = lParam;
        log.push_back("ping");
        return static_cast<LRESULT>(wParam) * 2;
    }
    afx_msg void OnEditChange()
    {
        ++edits;
        m_editNotices.push_back("change");
    }
    afx_msg void OnEditUpdate() { m_editNotices.push_back("update"); }
    afx_msg void OnSize(UINT nType, int cx, int cy)
    {
        ++sizes;
        CWnd::OnSize(nType, cx, cy);
    }
    afx_msg void OnTimer(UINT_PTR nIDEvent)
    {
        if (nIDEvent == 7)
            ++timers;
    }
    afx_msg void OnNotifyCustom(NMHDR* pNMHDR, LRESULT* pResult)
    {
        lastNotify = static_cast<int>(pNMHDR->code);
        *pResult = 42;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestWnd, CBaseWnd)
    ON_COMMAND(ID_A, OnA)
    ON_COMMAND_RANGE(ID_RANGE_FIRST, ID_RANGE_LAST, OnRange)
    ON_MESSAGE(WM_APP_PING, OnPing)
    ON_EN_CHANGE(2001, OnEditChange)
    ON_EN_UPDATE(2001, OnEditUpdate)
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_NOTIFY(NM_CLICK, 2002, OnNotifyCustom)
END_MESSAGE_MAP()

// A static that handles its own click (reflected STN_CLICKED).
class CClickLabel : public CStatic {
public:
    int clicks = 0;

protected:
    afx_msg void OnClicked() { ++clicks; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CClickLabel, CStatic)
    ON_CONTROL_REFLECT(STN_CLICKED, OnClicked)
END_MESSAGE_MAP()

// An edit that drops digits typed into it (WM_CHAR without Default).
class CNoDigitsEdit : public CEdit {
protected:
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
    {
        if (nChar >= '0' && nChar <= '9')
            return;
        CEdit::OnChar(nChar, nRepCnt, nFlags);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CNoDigitsEdit, CEdit)
    ON_WM_CHAR()
END_MESSAGE_MAP()

// A static that colours itself (reflected WM_CTLCOLOR), as a link label does.
class CColourLabel : public CStatic {
protected:
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT)
    {
        pDC->SetTextColor(RGB(0, 0, 238));
        return static_cast<HBRUSH>(CGdiObject::GetStockObject(NULL_BRUSH)->m_hObject);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CColourLabel, CStatic)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

// A window that takes F2 before its children see it.
class CKeyWnd : public CWnd {
public:
    int taken = 0;
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F2) {
            ++taken;
            return TRUE;
        }
        return FALSE;
    }
};

// Records the window each WM_CONTEXTMENU names.
class CMenuParentWnd : public CWnd {
public:
    std::vector<CWnd*> m_named;

protected:
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint /*point*/) { m_named.push_back(pWnd); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CMenuParentWnd, CWnd)
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

class MessageMapTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(wnd.CreateEx(0, nullptr, "test", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr));
    }
    CTestWnd wnd;
};

TEST_F(MessageMapTest, CommandsReachTheMostDerivedEntryAndRanges)
{
    struct Case {
        UINT id;
        const char* logged;
        UINT range;
    };
    const Case cases[] = {
        {ID_A, "derived A", 0},
        {ID_RANGE_FIRST, nullptr, ID_RANGE_FIRST},
        {ID_RANGE_FIRST + 5, nullptr, ID_RANGE_FIRST + 5},
        {ID_RANGE_LAST, nullptr, ID_RANGE_LAST},
        {ID_RANGE_LAST + 1, nullptr, 0},
    };
    for (const Case& c : cases) {
        wnd.log.clear();
        wnd.lastRange = 0;
        wnd.SendMessage(WM_COMMAND, MAKEWPARAM(c.id, 0), 0);
        if (c.logged) {
            ASSERT_EQ(wnd.log.size(), 1u) << c.id;
            EXPECT_EQ(wnd.log[0], c.logged);
        } else {
            EXPECT_TRUE(wnd.log.empty()) << c.id;
        }
        EXPECT_EQ(wnd.lastRange, c.range) << c.id;
    }
}

TEST_F(MessageMapTest, MenuCommandOfADisabledItemDoesNotRun)
{
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(ID_DISABLED, 0), 0);
    EXPECT_TRUE(wnd.log.empty());
    // A control's click with that id is no menu command: its handler runs.
    CStatic label;
    ASSERT_TRUE(label.Create("x", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &wnd, ID_DISABLED));
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(ID_DISABLED, BN_CLICKED), reinterpret_cast<LPARAM>(label.m_hWnd));
    ASSERT_EQ(wnd.log.size(), 1u);
    EXPECT_EQ(wnd.log[0], "disabled ran");
}

TEST_F(MessageMapTest, SendMessageCallsAtOncePostMessageQueues)
{
    EXPECT_EQ(wnd.SendMessage(WM_APP_PING, 21, -5), 42);
    EXPECT_EQ(wnd.lastWParam, 21u);
    EXPECT_EQ(wnd.lastLParam, -5);

    wnd.log.clear();
    // Pointer-sized parameters survive the queue.
    const LPARAM pointer = reinterpret_cast<LPARAM>(&wnd);
    ASSERT_TRUE(::PostMessage(wnd.m_hWnd, WM_APP_PING, ~WPARAM{0}, pointer));
    EXPECT_TRUE(wnd.log.empty()) << "posted messages wait for the event loop";
    ASSERT_TRUE(PumpUntil([&] { return !wnd.log.empty(); }));
    EXPECT_EQ(wnd.lastWParam, ~WPARAM{0});
    EXPECT_EQ(wnd.lastLParam, pointer);
}

TEST_F(MessageMapTest, WorkerThreadsPostInOrder)
{
    constexpr int kCount = 200;
    const HWND h = wnd.m_hWnd;
    std::thread worker([h] {
        for (int i = 0; i < kCount; ++i)
            ::PostMessage(h, WM_APP_PING, static_cast<WPARAM>(i), 0);
    });
    worker.join();
    ASSERT_TRUE(PumpUntil([&] { return wnd.log.size() == static_cast<std::size_t>(kCount); }));
    EXPECT_EQ(wnd.lastWParam, static_cast<WPARAM>(kCount - 1)) << "in the order posted";
}

TEST_F(MessageMapTest, PostToADestroyedWindowIsRefusedAndNeverDelivered)
{
    const HWND h = wnd.m_hWnd;
    ASSERT_TRUE(::PostMessage(h, WM_APP_PING, 1, 0));
    wnd.DestroyWindow();
    EXPECT_FALSE(::IsWindow(h));
    EXPECT_FALSE(::PostMessage(h, WM_APP_PING, 2, 0));
    AfxPumpMessages();
    EXPECT_TRUE(wnd.log.empty());
}

// A loop of its own pumps with AfxPumpMessage: posted messages are handled,
// and a quit message that arrives meanwhile is taken and reported instead of
// ending the application's loop, which ends only when the quit is posted again.
TEST_F(MessageMapTest, PumpMessageHandlesMessagesAndReportsTheQuitMessage)
{
    ASSERT_TRUE(wnd.PostMessage(WM_APP_PING, 5, 0));
    EXPECT_TRUE(AfxPumpMessage());
    EXPECT_EQ(wnd.lastWParam, 5u);

    // Ticks keep every pump call short should the quit message be lost.
    QTimer tick;
    tick.start(20);
    MSG msg{};
    int pumps = 0;
    bool outerLoopWentOn = false;
    QTimer::singleShot(0, [&] {
        PostQuitMessage(7);
        while (pumps < 100 && AfxPumpMessage(&msg))
            ++pumps;
        QTimer::singleShot(0, [&] {
            outerLoopWentOn = true;
            PostQuitMessage(static_cast<int>(msg.wParam));
        });
    });
    // The watchdog goes with the test: left waiting it would quit the
    // application inside a later test and end its modal loops at once.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(-99); });
    watchdog.start(5000);
    EXPECT_EQ(QCoreApplication::exec(), 7);
    EXPECT_LT(pumps, 100);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_TRUE(outerLoopWentOn) << "the quit taken by the pump did not end the application's loop";
}

// Owned lParams: the window takes the object over when the message reaches
// it; a message that never reaches it frees the object through the deleter.
std::atomic<int> g_ownedFreed{0};
void FreeOwned(LPARAM lParam)
{
    delete reinterpret_cast<int*>(lParam);
    ++g_ownedFreed;
}

TEST_F(MessageMapTest, OwnedLParamGoesToTheWindowOrIsFreed)
{
    g_ownedFreed = 0;
    // Delivered: the handler gets the object and owns it.
    auto* delivered = new int(7);
    ASSERT_TRUE(::PostOwnedMessage(wnd.m_hWnd, WM_APP_PING, 1, reinterpret_cast<LPARAM>(delivered), FreeOwned));
    ASSERT_TRUE(PumpUntil([&] { return !wnd.log.empty(); }));
    EXPECT_EQ(wnd.lastLParam, reinterpret_cast<LPARAM>(delivered));
    EXPECT_EQ(g_ownedFreed.load(), 0);
    delete delivered;

    // Queued, then the window goes: the queue frees it.
    const HWND h = wnd.m_hWnd;
    wnd.log.clear();
    ASSERT_TRUE(::PostOwnedMessage(h, WM_APP_PING, 2, reinterpret_cast<LPARAM>(new int(8)), FreeOwned));
    wnd.DestroyWindow();
    ASSERT_TRUE(PumpUntil([&] { return g_ownedFreed.load() == 1; }));
    EXPECT_TRUE(wnd.log.empty());

    // A stale handle: refused and freed at once, also from another thread.
    std::thread worker(
        [h] { EXPECT_FALSE(::PostOwnedMessage(h, WM_APP_PING, 3, reinterpret_cast<LPARAM>(new int(9)), FreeOwned)); });
    worker.join();
    EXPECT_EQ(g_ownedFreed.load(), 2);
    AfxPumpMessages();
    EXPECT_TRUE(wnd.log.empty());
}

TEST_F(MessageMapTest, ControlNotificationsAndReflection)
{
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 20), &wnd, 2001));
    edit.SetWindowText("abc");
    EXPECT_EQ(wnd.edits, 1);
    // A key typed into the edit, as a set text: the update notice comes
    // before the change notice.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_D, Qt::NoModifier, "d");
    QApplication::sendEvent(edit.GetWidget(), &key);
    EXPECT_EQ(wnd.m_editNotices, (std::vector<std::string>{"update", "change", "update", "change"}));

    CClickLabel label;
    ASSERT_TRUE(label.Create("click", WS_CHILD | WS_VISIBLE | SS_NOTIFY, CRect(0, 30, 100, 50), &wnd, 2003));
    QWidget* w = label.GetWidget();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
    EXPECT_EQ(label.clicks, 1);

    NMHDR nm{nullptr, 2002, NM_CLICK};
    EXPECT_EQ(wnd.SendMessage(WM_NOTIFY, 2002, reinterpret_cast<LPARAM>(&nm)), 42);
    EXPECT_EQ(wnd.lastNotify, static_cast<int>(NM_CLICK));
}

TEST_F(MessageMapTest, CharHandlerWithoutDefaultSwallowsTheKey)
{
    CNoDigitsEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 20), &wnd, 2004));
    QWidget* w = edit.GetWidget();
    for (const char c : std::string("a1b2")) {
        QKeyEvent key(QEvent::KeyPress, c >= 'a' ? Qt::Key_A + (c - 'a') : Qt::Key_0 + (c - '0'), Qt::NoModifier,
                      QString(QChar(c)));
        QApplication::sendEvent(w, &key);
    }
    CString text;
    edit.GetWindowText(text);
    EXPECT_STREQ(text, "ab");
}

// A right click in a child window that leaves WM_CONTEXTMENU unhandled
// reaches the parent naming the child (a parent showing its own menu only
// for clicks on itself leaves the child's clicks to the child); a click on
// the parent itself names the parent.
// A window that takes another down when it goes, as an owner takes down the
// edit it opened in place; and one that counts its WM_DESTROY.
class CTakesDownWnd : public CWnd {
public:
    CWnd* m_pOther = nullptr;

protected:
    afx_msg void OnDestroy()
    {
        if (m_pOther != nullptr && m_pOther->GetSafeHwnd() != nullptr)
            m_pOther->DestroyWindow();
        CWnd::OnDestroy();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTakesDownWnd, CWnd)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

class CCountsDestroyWnd : public CWnd {
public:
    int m_nDestroys = 0;

protected:
    afx_msg void OnDestroy()
    {
        ++m_nDestroys;
        CWnd::OnDestroy();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCountsDestroyWnd, CWnd)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

// A parent destroyed while one child's WM_DESTROY destroys a later child:
// the later one hears WM_DESTROY once and the parent's destruction goes on
// past it without touching the window that is gone.
TEST(WindowDestruction, AChildThatAnEarlierChildTookDownIsSkipped)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr));
    CTakesDownWnd first;
    ASSERT_TRUE(first.Create(nullptr, "first", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), &parent, 2101));
    CCountsDestroyWnd second;
    ASSERT_TRUE(second.Create(nullptr, "second", WS_CHILD | WS_VISIBLE, CRect(60, 0, 110, 50), &parent, 2102));
    CCountsDestroyWnd third;
    ASSERT_TRUE(third.Create(nullptr, "third", WS_CHILD | WS_VISIBLE, CRect(120, 0, 170, 50), &parent, 2103));
    first.m_pOther = &second;
    const HWND hSecond = second.m_hWnd;
    EXPECT_TRUE(parent.DestroyWindow());
    EXPECT_FALSE(::IsWindow(hSecond));
    EXPECT_EQ(second.m_nDestroys, 1);
    EXPECT_EQ(third.m_nDestroys, 1);
}

TEST(ContextMenuRouting, TheMessageNamesTheWindowClickedIn)
{
    CMenuParentWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr));
    CWnd child;
    ASSERT_TRUE(child.Create(nullptr, "child", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 110), &parent, 2006));
    // A plain widget inside the child, as a control's viewport is.
    auto* inner = new QWidget(child.GetWidget());
    inner->setGeometry(5, 5, 50, 50);
    parent.ShowWindow(SW_SHOW);
    const struct {
        QWidget* target;
        QPoint at;
        CWnd* expected;
    } cases[] = {
        {inner, QPoint(2, 2), &child},
        {child.GetWidget(), QPoint(80, 80), &child},
        {parent.GetWidget(), QPoint(200, 150), &parent},
    };
    for (const auto& c : cases) {
        parent.m_named.clear();
        QContextMenuEvent event(QContextMenuEvent::Mouse, c.at, c.target->mapToGlobal(c.at));
        QApplication::sendEvent(c.target, &event);
        ASSERT_EQ(parent.m_named.size(), 1u);
        EXPECT_EQ(parent.m_named[0], c.expected);
    }
    parent.DestroyWindow();
}

TEST_F(MessageMapTest, SizeAndTimerMessagesFromQt)
{
    wnd.ShowWindow(SW_SHOW);
    const int before = wnd.sizes;
    wnd.MoveWindow(0, 0, 320, 240);
    EXPECT_TRUE(PumpUntil([&] { return wnd.sizes > before; }));

    ASSERT_EQ(wnd.SetTimer(7, 5), 7u);
    EXPECT_TRUE(PumpUntil([&] { return wnd.timers >= 2; }));
    EXPECT_TRUE(wnd.KillTimer(7));
    const int fired = wnd.timers;
    PumpUntil([] { return false; }, 50);
    EXPECT_EQ(wnd.timers, fired);
    EXPECT_FALSE(wnd.KillTimer(7));
}

TEST_F(MessageMapTest, ReflectedControlColourReachesTheWidget)
{
    CColourLabel label;
    ASSERT_TRUE(label.Create("link", WS_CHILD | WS_VISIBLE, CRect(0, 0, 80, 20), &wnd, 2005));
    QImage image(80, 20, QImage::Format_RGB32);
    label.GetWidget()->render(&image);
    label.GetWidget()->render(&image); // the palette set while painting shows from the next paint
    EXPECT_EQ(label.GetWidget()->palette().color(QPalette::WindowText), QColor(0, 0, 238));
    bool blue = false;
    for (int y = 0; y < image.height() && !blue; ++y)
        for (int x = 0; x < image.width() && !blue; ++x)
            blue = qBlue(image.pixel(x, y)) > 150 && qRed(image.pixel(x, y)) < 100;
    EXPECT_TRUE(blue);
}

TEST(KeyRouting, PreTranslateMessageOfAnAncestorTakesKeysFirst)
{
    CKeyWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "keys", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr));
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 20), &parent, 1));
    parent.ShowWindow(SW_SHOW);
    edit.SetFocus();
    PumpUntil([&] { return QApplication::focusWidget() == edit.GetWidget(); }, 500);
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : edit.GetWidget();
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QApplication::sendEvent(target, &f2);
    QKeyEvent x(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
    QApplication::sendEvent(target, &x);
    EXPECT_EQ(parent.taken, 1);
    CString text;
    edit.GetWindowText(text);
    EXPECT_STREQ(text, "x");
}

TEST(ToolTips, ToolsKeepTheirTexts)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "tips", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr));
    CStatic label;
    ASSERT_TRUE(label.Create("x", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 20), &parent, 3));
    CToolTipCtrl tips;
    ASSERT_TRUE(tips.Create(&parent));
    ASSERT_TRUE(tips.AddTool(&label, "https://example.org"));
    EXPECT_EQ(tips.GetToolCount(), 1);
    tips.UpdateTipText("mailto:someone@example.org", &label);
    CString text;
    tips.GetText(text, &label);
    EXPECT_STREQ(text, "mailto:someone@example.org");
    tips.DelTool(&label);
    EXPECT_EQ(tips.GetToolCount(), 0);
}

TEST(CWndHandles, FromHandleWrapsForeignWidgetsAndStaleHandlesMatchNothing)
{
    auto* widget = new QWidget;
    const HWND h = CWnd::GetHandleOf(widget);
    CWnd* wrapper = CWnd::FromHandle(h);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->GetWidget(), widget);
    EXPECT_EQ(CWnd::FromHandle(h), wrapper);
    EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);
    delete widget;
    EXPECT_EQ(CWnd::FromHandle(h), nullptr);
    EXPECT_FALSE(::IsWindow(h));
}

} // namespace

// The wait cursor stays while any wait lasts: CWaitCursor and
// BeginWaitCursor/EndWaitCursor nest, and the last one to end restores it.
TEST(WaitCursor, NestsWithBeginAndEndAndRestoresWhenTheLastEnds)
{
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    CCmdTarget target;
    {
        CWaitCursor outer;
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        target.BeginWaitCursor();
        {
            CWaitCursor inner;
        }
        EXPECT_NE(QApplication::overrideCursor(), nullptr);
        target.EndWaitCursor();
        EXPECT_NE(QApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
