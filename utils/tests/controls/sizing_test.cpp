// CControlSizingDefinition and CSizingList: the follow, project and preserve
// steps, minimised sizes, minimum sizes and child lookup.
#include <utils/sizinglist.h>

#include <afx/cstatic.h>
#include <afx/cwnd.h>
#include <afx/winmsg.h>

#include <gtest/gtest.h>

namespace {

// Places two static controls in a parent window and checks where a CSizingList leaves them when it
// is given a new client size. The fixture measures the parent's client and outer size before each
// test. A resize test adds a definition for a control, sets the container's initial size and then
// calls ResizeTo. The parent itself keeps its size: growth reaches the list only as numbers, and
// ControlRect reads the result back. Minimum sizes and child lookup are checked without any
// resizing.
class SizingTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp makes gtest skip the test body, so no test runs without its
        // windows.
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "dialog", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr));
        // The creation order matters to the lookup test, which expects control as child 0 and
        // other as child 1.
        ASSERT_TRUE(control.Create("c", WS_CHILD | WS_VISIBLE, CRect(10, 10, 60, 30), &parent, 1001));
        ASSERT_TRUE(other.Create("o", WS_CHILD | WS_VISIBLE, CRect(0, 50, 20, 60), &parent, 1002));
        CRect client;
        parent.GetClientRect(&client);
        clientWidth = client.Width();
        clientHeight = client.Height();
        CRect outer;
        parent.GetWindowRect(&outer);
        outerWidth = outer.Width();
        outerHeight = outer.Height();
    }

    CRect ControlRect(CWnd& wnd)
    {
        CRect r;
        wnd.GetWindowRect(&r);
        // GetWindowRect gives screen coordinates; the expected rectangles are relative to the
        // parent's client area.
        parent.ScreenToClient(&r);
        return r;
    }

    // Declared before the controls, so it is destroyed after them.
    CWnd parent;
    CStatic control;
    CStatic other;
    int clientWidth = 0;
    int clientHeight = 0;
    int outerWidth = 0;
    int outerHeight = 0;
};

TEST_F(SizingTest, StepsMoveTheEdgesAsTheirMasksSay)
{
    struct Case {
        const char* name;
        CRect start;
        UINT follow, project, preserve, order;
        int dW, dH;
        CRect expected;
    };
    // In the first row the right edge moves by 40 and takes the left along: 10 to 50, 60 to 100.
    // Projecting from width 200 to 300 scales by 1.5, so 51 gives 76.5, rounded to 77, and 101
    // gives 151.5, rounded to 152. In the last row the projected width of 150 stays but left
    // returns to 50, so right ends at 200.
    const Case cases[] = {
        {"follow right keeps width", {10, 10, 60, 30}, 0x2, 0, 0, 0x421, 40, 0, {50, 10, 100, 30}},
        {"follow left+right widens", {10, 10, 60, 30}, 0x3, 0, 0, 0x421, 40, 0, {10, 10, 100, 30}},
        {"free width moves only the right edge", {10, 10, 60, 30}, 0x12, 0, 0, 0x421, 40, 0, {10, 10, 100, 30}},
        {"follow bottom keeps height", {10, 10, 60, 30}, 0x8, 0, 0x1, 0x421, 0, 25, {10, 35, 60, 55}},
        {"follow all stretches", {10, 10, 60, 30}, 0xF, 0, 0, 0x421, 40, 25, {10, 10, 100, 55}},
        {"project scales, half up", {50, 10, 150, 30}, 0, 0x1, 0, 0x142, 100, 0, {75, 10, 225, 30}},
        {"project rounds 76.5 to 77", {51, 10, 101, 30}, 0, 0x1, 0, 0x142, 100, 0, {77, 10, 152, 30}},
        {"preserve left after project", {50, 10, 150, 30}, 0, 0x1, 0x1, 0x241, 100, 0, {50, 10, 200, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a dialog of the same client size.
        ASSERT_EQ(clientWidth, 200);
        // The previous case left the control moved, so its start is set again.
        control.MoveWindow(&c.start);
        CSizingList list;
        list.Add(new CControlSizingDefinition(&control, c.follow, c.project, c.preserve, false, c.order));
        // The initial size is the outer window size, while ResizeTo takes a client size.
        list.SetContainerInitialSize(outerWidth, outerHeight);
        list.ResizeTo(clientWidth + c.dW, clientHeight + c.dH);
        EXPECT_EQ(ControlRect(control), c.expected);
    }
}

TEST_F(SizingTest, ZeroSizesAndMissingInitialSizeChangeNothing)
{
    const CRect start = ControlRect(control);
    CSizingList list;
    list.Add(new CControlSizingDefinition(&control, 0xF, 0, 0, false, 0x421));
    list.ResizeTo(400, 300);
    EXPECT_EQ(ControlRect(control), start) << "no initial size";
    list.SetContainerInitialSize(outerWidth, outerHeight);
    list.ResizeTo(0, 300);
    list.ResizeTo(400, 0);
    EXPECT_EQ(ControlRect(control), start) << "minimised";
    // The ignored sizes must not be remembered: growth still counts from the initial size, so
    // right goes from 60 to 70 and bottom from 30 to 40.
    list.ResizeTo(clientWidth + 10, clientHeight + 10);
    EXPECT_EQ(ControlRect(control), CRect(10, 10, 70, 40));
    // The second step goes on from the size applied first.
    list.ResizeTo(clientWidth + 20, clientHeight);
    // Ten wider and ten lower than the step before: right goes from 70 to 80, bottom from 40 back
    // to 30.
    EXPECT_EQ(ControlRect(control), CRect(10, 10, 80, 30));
}

TEST_F(SizingTest, MinimumSizeIsSetOnceAndApplied)
{
    CSizingList list;
    MINMAXINFO info{};
    // Arbitrary values that show whether a list without a minimum leaves the structure alone.
    info.ptMinTrackSize = {7, 8};
    EXPECT_FALSE(list.ApplyMinDimensions(&info));
    EXPECT_EQ(info.ptMinTrackSize.x, 7);
    EXPECT_TRUE(list.SetMinDimensions(300, 200));
    EXPECT_FALSE(list.SetMinDimensions(400, 250));
    EXPECT_TRUE(list.ApplyMinDimensions(&info));
    EXPECT_EQ(info.ptMinTrackSize.x, 300);
    EXPECT_EQ(info.ptMinTrackSize.y, 200);
}

TEST_F(SizingTest, ChildLookupAndOwnedWindows)
{
    EXPECT_EQ(CSizingList::GetChildWindow(nullptr, 0, false), nullptr);
    EXPECT_EQ(CSizingList::GetChildWindow(&parent, 2, false), nullptr);
    CWnd* first = CSizingList::GetChildWindow(&parent, 0, false);
    ASSERT_NE(first, nullptr);
    // Handles are compared, so the check does not depend on which CWnd object wraps the window.
    EXPECT_EQ(first->m_hWnd, control.m_hWnd);
    CWnd* second = CSizingList::GetChildWindow(&parent, 1, false);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->m_hWnd, other.m_hWnd);
    EXPECT_EQ(CSizingList::GetChildItem(&parent, 1002, false)->m_hWnd, other.m_hWnd);
    EXPECT_EQ(CSizingList::GetChildItem(&parent, 999, false), nullptr);

    CSizingList list;
    list.Add(new CControlSizingDefinition(&control, 0x3, 0, 0, false, 0x421));
    list.Add(new CControlSizingDefinition(&other, 0x2, 0, 0, false, 0x421));
    EXPECT_EQ(list.GetForControl(&other), list[1]);
    EXPECT_EQ(list.GetForControl(&parent), nullptr);

    // A copy never owns the control, so only the original would delete it.
    const CControlSizingDefinition copy(*list[0]);
    EXPECT_TRUE(copy.SizesControl(&control));
}

} // namespace
