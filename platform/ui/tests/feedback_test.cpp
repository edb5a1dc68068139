// What a window shows and asks for besides its painting: timers (a message
// or a callback), cursors (standard and from CURSOR resources), the caret,
// tool tips (a tip control's tools and a window's own through TTN_NEEDTEXT)
// and the command a pop-up menu sends.
#include "uitestutil.h"

#include <afx/afxwin.h>
#include <afx/cmodalscript.h>

#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QHelpEvent>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QToolTip>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// ---------------------------------------------------------------------------
// Timers

struct TimerCall {
    HWND hwnd;
    UINT_PTR id;
};

std::vector<TimerCall>& ProcCalls()
{
    static std::vector<TimerCall> calls;
    return calls;
}

void TimerProc(HWND hwnd, UINT message, UINT_PTR id, DWORD)
{
    if (message == WM_TIMER)
        ProcCalls().push_back({hwnd, id});
}

class CTimerWnd : public CWnd {
public:
    std::vector<UINT_PTR> ticks;
    UINT_PTR killOnTick = 0; // the handler kills this timer when it ticks

protected:
    afx_msg void OnTimer(UINT_PTR nIDEvent)
    {
        ticks.push_back(nIDEvent);
        if (nIDEvent == killOnTick)
            KillTimer(nIDEvent);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTimerWnd, CWnd)
    ON_WM_TIMER()
END_MESSAGE_MAP()

std::size_t CountOf(const std::vector<UINT_PTR>& ticks, UINT_PTR id)
{
    std::size_t n = 0;
    for (const UINT_PTR t : ticks)
        n += t == id;
    return n;
}

TEST(Timers, MessageOrCallbackReplacedByIdKilledInTheHandlerAndEndedWithTheWindow)
{
    ProcCalls().clear();
    auto wnd = std::make_unique<CTimerWnd>();
    ASSERT_TRUE(wnd->CreateEx(0, nullptr, "timers", WS_OVERLAPPEDWINDOW, 0, 0, 100, 60, nullptr, nullptr));
    const HWND h = wnd->m_hWnd;

    // Without a callback the window's OnTimer takes WM_TIMER; with one, the callback does.
    ASSERT_EQ(wnd->SetTimer(1, 5), 1u);
    ASSERT_EQ(wnd->SetTimer(2, 5, TimerProc), 2u);
    ASSERT_TRUE(PumpUntil([&] { return CountOf(wnd->ticks, 1) >= 2 && ProcCalls().size() >= 2; }));
    EXPECT_EQ(CountOf(wnd->ticks, 2), 0u) << "a timer with a callback sends no WM_TIMER";
    EXPECT_EQ(ProcCalls()[0].hwnd, h);
    EXPECT_EQ(ProcCalls()[0].id, 2u);

    // Setting an id again replaces its timer: timer 2 now ticks in OnTimer only.
    ASSERT_EQ(wnd->SetTimer(2, 5), 2u);
    const std::size_t procs = ProcCalls().size();
    ASSERT_TRUE(PumpUntil([&] { return CountOf(wnd->ticks, 2) >= 2; }));
    EXPECT_EQ(ProcCalls().size(), procs);
    EXPECT_TRUE(wnd->KillTimer(1));
    EXPECT_TRUE(wnd->KillTimer(2));

    // A handler that kills its timer gets one tick.
    wnd->ticks.clear();
    wnd->killOnTick = 3;
    ASSERT_EQ(wnd->SetTimer(3, 5), 3u);
    ASSERT_TRUE(PumpUntil([&] { return !wnd->ticks.empty(); }));
    PumpUntil([] { return false; }, 60);
    EXPECT_EQ(CountOf(wnd->ticks, 3), 1u);
    EXPECT_FALSE(wnd->KillTimer(3)) << "already killed";

    // Timers go with the window: a callback timer left running calls nothing once it is gone.
    ASSERT_EQ(wnd->SetTimer(4, 5, TimerProc), 4u);
    wnd->DestroyWindow();
    const std::size_t before = ProcCalls().size();
    PumpUntil([] { return false; }, 60);
    EXPECT_EQ(ProcCalls().size(), before);
    EXPECT_EQ(wnd->SetTimer(5, 5), 0u) << "no window, no timer";
}

// ---------------------------------------------------------------------------
// Cursors

// Shows m_cursor whenever the mouse moves over it (WM_SETCURSOR).
class CCursorWnd : public CWnd {
public:
    HCURSOR m_cursor = nullptr;

protected:
    afx_msg BOOL OnSetCursor(CWnd*, UINT, UINT)
    {
        ::SetCursor(m_cursor);
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCursorWnd, CWnd)
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

void MoveMouseOver(CWnd& wnd)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), QPointF(10, 10), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(wnd.GetWidget(), &move);
}

TEST(Cursors, StandardCursorsShowInTheWindowThatSetsThemOnSetCursor)
{
    struct Case {
        LPCTSTR name;
        Qt::CursorShape shape;
    };
    const Case cases[] = {
        {IDC_ARROW, Qt::ArrowCursor},        {IDC_IBEAM, Qt::IBeamCursor},      {IDC_WAIT, Qt::WaitCursor},
        {IDC_CROSS, Qt::CrossCursor},        {IDC_SIZEWE, Qt::SizeHorCursor},   {IDC_SIZENS, Qt::SizeVerCursor},
        {IDC_SIZENWSE, Qt::SizeFDiagCursor}, {IDC_SIZEALL, Qt::SizeAllCursor},  {IDC_NO, Qt::ForbiddenCursor},
        {IDC_HAND, Qt::PointingHandCursor},  {IDC_APPSTARTING, Qt::BusyCursor},
    };
    CCursorWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "cursors", WS_OVERLAPPEDWINDOW, 0, 0, 100, 60, nullptr, nullptr));
    for (const Case& c : cases) {
        SCOPED_TRACE(reinterpret_cast<UINT_PTR>(c.name));
        wnd.m_cursor = ::LoadCursor(nullptr, c.name);
        ASSERT_NE(wnd.m_cursor, nullptr);
        MoveMouseOver(wnd);
        EXPECT_EQ(wnd.GetWidget()->cursor().shape(), c.shape);
        EXPECT_EQ(::GetCursor(), wnd.m_cursor);
    }
    EXPECT_EQ(::LoadCursor(nullptr, reinterpret_cast<LPCTSTR>(32000)), nullptr) << "no such standard cursor";
    // A handle that is no cursor changes nothing.
    const HCURSOR shown = ::GetCursor();
    EXPECT_EQ(::SetCursor(reinterpret_cast<HCURSOR>(static_cast<UINT_PTR>(0x7777))), shown);
    EXPECT_EQ(::GetCursor(), shown);
}

TEST(Cursors, ACursorResourceShowsItsPictureWithItsHotSpot)
{
    CWinApp app;
    const HCURSOR square = app.LoadCursor(IDC_SQUARE);
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(app.LoadCursor(IDC_SQUARE), square) << "the same resource, the same cursor";
    EXPECT_EQ(::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(IDC_SQUARE)), square);
    EXPECT_EQ(app.LoadCursor(IDC_SQUARE + 100), nullptr) << "no such resource";
    EXPECT_EQ(app.LoadCursor(IDB_IMAGES16), nullptr) << "a bitmap is no cursor";

    CCursorWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "cursor", WS_OVERLAPPEDWINDOW, 0, 0, 100, 60, nullptr, nullptr));
    wnd.m_cursor = square;
    MoveMouseOver(wnd);
    const QCursor cursor = wnd.GetWidget()->cursor();
    ASSERT_EQ(cursor.shape(), Qt::BitmapCursor);
    EXPECT_EQ(cursor.hotSpot(), QPoint(5, 7));
    const QImage picture = cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(picture.size(), QSize(32, 32));
    EXPECT_EQ(picture.pixel(3, 3), qRgba(0, 0, 255, 255)) << "the blue square at the top left";
    EXPECT_EQ(qAlpha(picture.pixel(24, 24)), 0) << "transparent elsewhere";
}

// A parent that shows its own cursor over every child while m_take is set.
class CCursorParent : public CWnd {
public:
    HCURSOR m_cursor = nullptr;
    bool m_take = false;
    HWND m_asked = nullptr;

protected:
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT, UINT)
    {
        if (!m_asked) // the first window asked about is the one under the mouse
            m_asked = pWnd ? pWnd->GetSafeHwnd() : nullptr;
        if (!m_take)
            return FALSE;
        ::SetCursor(m_cursor);
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCursorParent, CWnd)
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

TEST(Cursors, AWindowWithoutItsOwnHandlingShowsItsClassCursorUnlessItsParentDecides)
{
    const HCURSOR cross = ::LoadCursor(nullptr, IDC_CROSS);
    const HCURSOR hand = ::LoadCursor(nullptr, IDC_HAND);
    const LPCTSTR crossClass = AfxRegisterWndClass(0, cross);

    CCursorParent parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr));
    parent.m_cursor = hand;
    CWnd child;
    ASSERT_TRUE(child.Create(crossClass, "child", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), &parent, 1));
    EXPECT_EQ(child.GetWidget()->cursor().shape(), Qt::CrossCursor) << "the class cursor from the start";

    // The parent is asked first, naming the child; it lets the class cursor show.
    child.GetWidget()->setCursor(Qt::IBeamCursor);
    MoveMouseOver(child);
    EXPECT_EQ(parent.m_asked, child.GetSafeHwnd());
    EXPECT_EQ(child.GetWidget()->cursor().shape(), Qt::CrossCursor);
    EXPECT_EQ(::GetCursor(), cross);

    // The parent takes over: its cursor shows over the child.
    parent.m_take = true;
    MoveMouseOver(child);
    EXPECT_EQ(child.GetWidget()->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(::GetCursor(), hand);
    parent.DestroyWindow();
}

// ---------------------------------------------------------------------------
// The caret

int BlackPixelsIn(const QImage& image, const QRect& area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == 0;
    return n;
}

TEST(Caret, StartsHiddenShowsWhenShowsMatchHidesMovesAndGoesWithItsWindow)
{
    auto wnd = std::make_unique<CWnd>();
    ASSERT_TRUE(wnd->CreateEx(0, nullptr, "caret", WS_OVERLAPPEDWINDOW, 0, 0, 120, 60, nullptr, nullptr));
    wnd->ShowWindow(SW_SHOW);
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, nullptr, "other", WS_OVERLAPPEDWINDOW, 0, 0, 120, 60, nullptr, nullptr));
    const QRect at(30, 20, 2, 14);
    auto caretPixels = [&] { return BlackPixelsIn(wnd->GetWidget()->grab().toImage(), at); };

    wnd->CreateSolidCaret(2, 14);
    wnd->SetCaretPos(CPoint(30, 20));
    EXPECT_EQ(CWnd::GetCaretPos(), CPoint(30, 20));
    EXPECT_EQ(caretPixels(), 0) << "a new caret is hidden";
    other.ShowCaret(); // not its caret
    EXPECT_EQ(caretPixels(), 0);
    wnd->ShowCaret();
    EXPECT_EQ(caretPixels(), 2 * 14);

    // Hides nest: two hides need two shows.
    wnd->HideCaret();
    wnd->HideCaret();
    EXPECT_EQ(caretPixels(), 0);
    wnd->ShowCaret();
    EXPECT_EQ(caretPixels(), 0);
    wnd->ShowCaret();
    EXPECT_EQ(caretPixels(), 2 * 14);
    wnd->ShowCaret(); // a show beyond the hides changes nothing...
    wnd->HideCaret(); // ...so one hide hides it
    EXPECT_EQ(caretPixels(), 0);
    wnd->ShowCaret();

    POINT p{};
    ASSERT_TRUE(::SetCaretPos(60, 10));
    ASSERT_TRUE(::GetCaretPos(&p));
    EXPECT_EQ(CPoint(p), CPoint(60, 10));
    EXPECT_EQ(caretPixels(), 0) << "moved away";
    EXPECT_EQ(BlackPixelsIn(wnd->GetWidget()->grab().toImage(), QRect(60, 10, 2, 14)), 2 * 14);

    // A new caret replaces the old one; destroying the window destroys its caret.
    other.CreateSolidCaret(3, 10);
    EXPECT_EQ(CWnd::GetCaretPos(), CPoint(0, 0));
    EXPECT_EQ(BlackPixelsIn(wnd->GetWidget()->grab().toImage(), QRect(60, 10, 2, 14)), 0);
    wnd->CreateSolidCaret(2, 14);
    wnd->DestroyWindow();
    EXPECT_FALSE(::GetCaretPos(&p));
    EXPECT_FALSE(::SetCaretPos(1, 1));
    EXPECT_FALSE(::DestroyCaret());
    wnd->ShowCaret(); // nothing there: no effect, no crash
}

// ---------------------------------------------------------------------------
// Tool tips

QString TipFor(QWidget* widget, const QPoint& pos)
{
    // A hidden tip lingers a moment: wait until it is gone, so what shows is this event's.
    QToolTip::hideText();
    PumpUntil([] { return !QToolTip::isVisible(); }, 1000);
    QHelpEvent help(QEvent::ToolTip, pos, widget->mapToGlobal(pos));
    QApplication::sendEvent(widget, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

TEST(ToolTips, ToolAreasShowTheirTipsUntilTheControlIsDeactivated)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "tips", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr));
    parent.ShowWindow(SW_SHOW);
    CToolTipCtrl tips;
    ASSERT_TRUE(tips.Create(&parent));
    const CRect left(0, 0, 100, 100);
    const CRect right(100, 0, 200, 100);
    ASSERT_TRUE(tips.AddTool(&parent, "left half", &left, 1));
    ASSERT_TRUE(tips.AddTool(&parent, IDS_TIP_NAME, &right, 2));
    tips.Activate(TRUE);
    QWidget* w = parent.GetWidget();
    MSG msg{};
    msg.hwnd = parent.m_hWnd;
    msg.message = WM_MOUSEMOVE;
    tips.RelayEvent(&msg); // the help events bring the tips: relaying changes nothing

    EXPECT_EQ(TipFor(w, QPoint(20, 20)), QStringLiteral("left half"));
    EXPECT_EQ(TipFor(w, QPoint(150, 20)), QStringLiteral("The name to greet"));
    tips.UpdateTipText("now this", &parent, 1);
    EXPECT_EQ(TipFor(w, QPoint(20, 20)), QStringLiteral("now this"));
    tips.Activate(FALSE);
    EXPECT_TRUE(TipFor(w, QPoint(20, 20)).isEmpty());
    tips.Activate(TRUE);
    tips.DelTool(&parent, 1);
    EXPECT_TRUE(TipFor(w, QPoint(20, 20)).isEmpty()) << "no tool there any more";
    EXPECT_EQ(TipFor(w, QPoint(150, 20)), QStringLiteral("The name to greet"));
}

// Answers TTN_NEEDTEXT for its buttons: the first by szText, the second by
// a string id, the third with nothing.
class CTipWnd : public CWnd {
public:
    CButton m_first, m_second, m_third;
    std::vector<UINT_PTR> asked;

protected:
    afx_msg BOOL OnNeedText(UINT, NMHDR* pNMHDR, LRESULT*)
    {
        auto* ttt = reinterpret_cast<TOOLTIPTEXT*>(pNMHDR);
        asked.push_back(pNMHDR->idFrom);
        if (!(ttt->uFlags & TTF_IDISHWND))
            return FALSE;
        const int id = ::GetDlgCtrlID(reinterpret_cast<HWND>(pNMHDR->idFrom));
        if (id == 11)
            std::strcpy(ttt->szText, "first button");
        else if (id == 12)
            ttt->lpszText = MAKEINTRESOURCE(IDS_TIP_NAME);
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTipWnd, CWnd)
    ON_NOTIFY_EX(TTN_NEEDTEXT, 0, OnNeedText)
END_MESSAGE_MAP()

TEST(ToolTips, AWindowsOwnTipsAskItForTheTextOfTheChildUnderTheMouse)
{
    CTipWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "own tips", WS_OVERLAPPEDWINDOW, 0, 0, 300, 100, nullptr, nullptr));
    ASSERT_TRUE(wnd.m_first.Create("1", WS_CHILD | WS_VISIBLE, CRect(0, 0, 80, 30), &wnd, 11));
    ASSERT_TRUE(wnd.m_second.Create("2", WS_CHILD | WS_VISIBLE, CRect(100, 0, 180, 30), &wnd, 12));
    ASSERT_TRUE(wnd.m_third.Create("3", WS_CHILD | WS_VISIBLE, CRect(200, 0, 280, 30), &wnd, 13));
    wnd.ShowWindow(SW_SHOW);

    EXPECT_TRUE(TipFor(wnd.m_first.GetWidget(), QPoint(5, 5)).isEmpty()) << "not enabled yet";
    EXPECT_TRUE(wnd.asked.empty());
    ASSERT_TRUE(wnd.EnableToolTips(TRUE));
    // The help event reaches the child first and goes up to the window.
    EXPECT_EQ(TipFor(wnd.m_first.GetWidget(), QPoint(5, 5)), QStringLiteral("first button"));
    ASSERT_EQ(wnd.asked.size(), 1u);
    EXPECT_EQ(wnd.asked[0], reinterpret_cast<UINT_PTR>(wnd.m_first.m_hWnd)) << "the tool is the child's handle";
    EXPECT_EQ(TipFor(wnd.m_second.GetWidget(), QPoint(5, 5)), QStringLiteral("The name to greet"));
    EXPECT_TRUE(TipFor(wnd.m_third.GetWidget(), QPoint(5, 5)).isEmpty()) << "no text, no tip";
    EXPECT_TRUE(TipFor(wnd.GetWidget(), QPoint(150, 70)).isEmpty()) << "no child there";
    EXPECT_EQ(wnd.asked.size(), 3u) << "the window is not asked where there is no tool";

    ASSERT_TRUE(wnd.EnableToolTips(FALSE));
    EXPECT_TRUE(TipFor(wnd.m_first.GetWidget(), QPoint(5, 5)).isEmpty());
    EXPECT_EQ(wnd.asked.size(), 3u);
}

// ---------------------------------------------------------------------------
// Pop-up menus

class CCommandWnd : public CWnd {
public:
    std::vector<UINT> commands;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        commands.push_back(LOWORD(wParam));
        return TRUE;
    }
};

TEST(PopupMenu, TheChoiceIsReturnedOrSentAsACommandAsTheFlagsSay)
{
    struct Case {
        UINT flags;
        bool choose; // else the menu is dismissed
        BOOL result;
        bool command;
    };
    const Case cases[] = {
        {0, true, TRUE, true},
        {TPM_NONOTIFY, true, TRUE, false},
        {TPM_RETURNCMD, true, static_cast<BOOL>(ID_VIEW_OTHER), false},
        {TPM_RETURNCMD | TPM_NONOTIFY, true, static_cast<BOOL>(ID_VIEW_OTHER), false},
        {0, false, TRUE, false},
        {TPM_RETURNCMD, false, 0, false},
    };
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_MAINFRAME));
    CMenu* popup = menu.GetSubMenu(1);
    ASSERT_NE(popup, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags << (c.choose ? " chosen" : " dismissed"));
        CCommandWnd owner;
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPEDWINDOW, 0, 0, 100, 60, nullptr, nullptr));
        CModalScript script;
        if (c.choose)
            script.ChooseMenuItem(ID_VIEW_OTHER);
        EXPECT_EQ(popup->TrackPopupMenu(c.flags, 0, 0, &owner), c.result);
        EXPECT_TRUE(owner.commands.empty()) << "the command comes after the menu has closed";
        PumpUntil([&] { return !owner.commands.empty(); }, c.command ? 2000 : 50);
        EXPECT_EQ(owner.commands, c.command ? std::vector<UINT>{ID_VIEW_OTHER} : std::vector<UINT>{});
        EXPECT_EQ(script.GetMenus().size(), 1u);
    }
}

// A command chosen from a menu may destroy the menu (File > Exit closes the
// frame that owns the menu bar) while Qt is still in the menu's own event
// handler: inside the event loop the menu's widgets go only once the event
// being handled is done; outside any loop at once.
TEST(Menus, AMenuDestroyedInsideTheEventLoopGoesOnceTheEventIsHandled)
{
    CMenu outside;
    ASSERT_TRUE(outside.LoadMenu(IDR_MAINFRAME));
    QPointer<QMenu> pOutside = outside.GetSubMenu(1)->GetQMenu();
    ASSERT_FALSE(pOutside.isNull());
    outside.DestroyMenu();
    EXPECT_TRUE(pOutside.isNull()) << "outside any loop the menu goes at once";

    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_MAINFRAME));
    QPointer<QMenu> pPopup = menu.GetSubMenu(1)->GetQMenu();
    ASSERT_FALSE(pPopup.isNull());
    bool bAliveAfterDestroy = false;
    QEventLoop loop;
    QTimer::singleShot(0, [&] {
        menu.DestroyMenu();
        bAliveAfterDestroy = !pPopup.isNull();
        loop.quit();
    });
    loop.exec();
    EXPECT_TRUE(bAliveAfterDestroy) << "the menu went while its event was being handled";
    EXPECT_EQ(menu.GetSafeHmenu(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(pPopup.isNull()) << "the menu stays after the event";
}

} // namespace
