// The canvas as a person uses it, through the real window: the test runs
// itself again on a private X server (tests/display/on-xvfb.sh) and moves
// the pointer and types through the server (xdotool), so every press, move,
// drag and key is an X event the window receives. A block is dropped from
// the Library pane (twice), an output dragged onto an input (the link is in
// the saved code unit), the zoom typed 150 and back to 100 (the blocks are
// where they were), a rubber band drawn around one block and Delete pressed,
// and a constant's value typed in place. With BW_PICTURES naming a folder,
// a picture of the window is saved there (canvas-on-xvfb.png).
#include "canvastest_p.h"

#include <blockwright/cctrlconstant.h>
#include <blockwright/cctrlfunc.h>
#include <blockwright/cctrlparam.h>
#include <blockwright/cobjfunc.h>
#include <blockwright/cobjvalue.h>
#include <blockwright/objecttypes.h>

#include <afx/cedit.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace blockwright;
using blockwrighttest::CanvasTest;
using blockwrighttest::OnPrivateXServer;
using blockwrighttest::RunOnPrivateXServer;
using blockwrighttest::Settle;

// Runs xdotool with the arguments while this process goes on handling its
// events (the window receives what the server sends it); true when it ended
// well within 20 s.
bool Xdo(const QStringList& args)
{
    QProcess xdotool;
    xdotool.start("xdotool", args);
    if (!xdotool.waitForStarted(5000))
        return false;
    QElapsedTimer clock;
    clock.start();
    while (xdotool.state() != QProcess::NotRunning && clock.elapsed() < 20000)
        QTest::qWait(20);
    if (xdotool.state() != QProcess::NotRunning) {
        xdotool.kill();
        xdotool.waitForFinished(5000);
        return false;
    }
    QTest::qWait(100);
    Settle();
    return xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0;
}

QString Num(LONG n)
{
    return QString::number(n);
}

// A press at one screen point, a move in steps and a release at another.
bool DragOnScreen(CPoint from, CPoint to)
{
    return Xdo({"mousemove",
                Num(from.x),
                Num(from.y),
                "mousedown",
                "1",
                "sleep",
                "0.2",
                "mousemove",
                Num(from.x + 6),
                Num(from.y + 4),
                "sleep",
                "0.2",
                "mousemove",
                Num((from.x + to.x) / 2),
                Num((from.y + to.y) / 2),
                "sleep",
                "0.2",
                "mousemove",
                Num(to.x - 2),
                Num(to.y),
                "sleep",
                "0.2",
                "mousemove",
                Num(to.x),
                Num(to.y),
                "sleep",
                "0.3",
                "mouseup",
                "1"});
}

bool ClickOnScreen(CPoint at)
{
    return Xdo({"mousemove", Num(at.x), Num(at.y), "sleep", "0.1", "click", "1"});
}

class CanvasOnXvfbTest : public CanvasTest {
protected:
    // The screen point of a control's client point.
    static CPoint OnScreen(CGraphicalCtrl* pCtrl, CPoint at)
    {
        pCtrl->ClientToScreen(&at);
        return at;
    }
    CPoint CanvasOnScreen(CPoint at) const
    {
        m_pCanvas->ClientToScreen(&at);
        return at;
    }
    std::vector<CObjFunc*> Calls()
    {
        std::vector<CObjFunc*> calls;
        const CActivityObjects& objects = m_pDoc->GetRootCodeUnit()->GetObjects();
        for (INT_PTR i = 0; i < objects.GetSize(); ++i)
            if (auto* pCall = dynamic_cast<CObjFunc*>(objects[i]))
                calls.push_back(pCall);
        return calls;
    }
    // Drags the library's Plus block onto the canvas's client point.
    bool DropPlusAt(CPoint canvasPoint)
    {
        const HTREEITEM hPlus = LibraryItem({"General", "Math", "Plus"});
        if (hPlus == nullptr)
            return false;
        CLibraryTree& tree = m_pFrame->GetLibraryWnd()->GetTree();
        tree.EnsureVisible(hPlus);
        Settle();
        CRect item;
        if (!tree.GetItemRect(hPlus, &item, TRUE))
            return false;
        CPoint from = item.CenterPoint();
        tree.ClientToScreen(&from);
        return DragOnScreen(from, CanvasOnScreen(canvasPoint));
    }
};

TEST_F(CanvasOnXvfbTest, ABlockALinkZoomRubberBandDeleteAndAConstantThroughTheWindow)
{
    if (!OnPrivateXServer()) {
        RunOnPrivateXServer("CanvasOnXvfbTest.ABlockALinkZoomRubberBandDeleteAndAConstantThroughTheWindow");
        return;
    }
    ASSERT_FALSE(QStandardPaths::findExecutable("xdotool").isEmpty()) << "xdotool is not installed";
    ASSERT_TRUE(Open("<snp:codeUnit xmlns:snp=\"urn:blockwright:codeunit\" snp:id=\"_1\"/>"));
    QWidget* window = m_pFrame->GetWidget()->window();
    window->move(0, 0);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 5000));
    Settle();

    // Two blocks dropped from the Library pane.
    ASSERT_TRUE(DropPlusAt(CPoint(60, 40)));
    ASSERT_TRUE(DropPlusAt(CPoint(300, 160)));
    std::vector<CObjFunc*> calls = Calls();
    ASSERT_EQ(calls.size(), 2u) << Saved();
    auto* pFirst = dynamic_cast<CCtrlFunc*>(m_pCanvas->FindCtrl(calls[0]->GetId()));
    auto* pSecond = dynamic_cast<CCtrlFunc*>(m_pCanvas->FindCtrl(calls[1]->GetId()));
    ASSERT_TRUE(pFirst != nullptr && pSecond != nullptr);
    EXPECT_EQ(calls[1]->GetRect().left, 300);
    EXPECT_EQ(calls[1]->GetRect().top, 160);

    // The first block's output dragged onto the second block's first input.
    CCtrlParamOut* pOut = pFirst->GetOutputPorts()[0];
    CCtrlParamIn* pIn = pSecond->GetInputPorts()[0];
    CRect outRect, inRect;
    pOut->GetClientRect(&outRect);
    pIn->GetClientRect(&inRect);
    ASSERT_TRUE(DragOnScreen(OnScreen(pOut, outRect.CenterPoint()), OnScreen(pIn, inRect.CenterPoint())));
    const std::string ref = "snp:ref-var=\"" + std::string(pOut->GetId().GetString()) + "\"";
    EXPECT_NE(Saved().find(ref), std::string::npos) << Saved();
    EXPECT_TRUE(pIn->GetInLink().IsFromObject(pOut->GetId()));

    // The zoom typed into the status bar: 150, then 100 again.
    const CRect before = CanvasRect(pSecond);
    CEdit& zoom = m_pFrame->GetStatusBar()->GetZoomEdit();
    const auto typeZoom = [&](const char* pszZoom) {
        CRect edit;
        zoom.GetWindowRect(&edit);
        // (Ctrl+A is the frame's Select All.)
        return ClickOnScreen(edit.CenterPoint()) &&
               Xdo({"key", "End", "BackSpace", "BackSpace", "BackSpace", "BackSpace", "BackSpace"}) &&
               Xdo({"type", pszZoom}) && Xdo({"key", "Return"});
    };
    ASSERT_TRUE(typeZoom("150"));
    EXPECT_EQ(m_pCanvas->GetZoom(), 150);
    EXPECT_EQ(CanvasRect(pSecond).TopLeft(), CPoint(450, 240));
    ASSERT_TRUE(typeZoom("100"));
    EXPECT_EQ(m_pCanvas->GetZoom(), 100);
    EXPECT_EQ(CanvasRect(pSecond), before);
    EXPECT_EQ(calls[1]->GetRect().left, 300);

    // A rubber band around the second block (and the link's end), then Delete.
    const CString second = calls[1]->GetId();
    const CPoint scroll = m_pCanvas->GetDeviceScrollPosition();
    ASSERT_TRUE(DragOnScreen(CanvasOnScreen(CPoint(before.left - 20 - scroll.x, before.top - 10 - scroll.y)),
                             CanvasOnScreen(CPoint(before.right + 20 - scroll.x, before.bottom + 10 - scroll.y))));
    EXPECT_TRUE(pSecond->IsSelected());
    EXPECT_FALSE(pFirst->IsSelected());
    ASSERT_TRUE(Xdo({"key", "Delete"}));
    EXPECT_EQ(m_pDoc->FindObject(second), nullptr);
    EXPECT_EQ(m_pCanvas->FindCtrl(second), nullptr);
    EXPECT_EQ(Calls().size(), 1u);

    // A constant's value typed in place: a click on the value opens the one
    // edit over it, a click on the canvas closes it.
    CActivityObject* pConstantObj = m_pCanvas->NewConstantAt(POINT{300, 300});
    ASSERT_NE(pConstantObj, nullptr);
    auto* pConstant = dynamic_cast<CCtrlConstant*>(m_pCanvas->FindCtrl(pConstantObj->GetId()));
    ASSERT_NE(pConstant, nullptr);
    const int nWindows = m_pCanvas->GetChildWindowCount();
    const RECT value = pConstant->GetLayout().GetEditRect(100);
    ASSERT_TRUE(ClickOnScreen(OnScreen(pConstant, CPoint(value.left + 6, value.top + 8))));
    EXPECT_TRUE(pConstant->IsEditing());
    EXPECT_EQ(m_pCanvas->GetChildWindowCount(), nWindows + 1);
    ASSERT_TRUE(Xdo({"type", "42"}));
    EXPECT_EQ(static_cast<CObjConstant*>(pConstantObj)->GetValueAt(0), CString("42"));
    CRect client;
    m_pCanvas->GetClientRect(&client);
    ASSERT_TRUE(ClickOnScreen(CanvasOnScreen(CPoint(client.right - 30, client.bottom - 30))));
    EXPECT_FALSE(pConstant->IsEditing());
    EXPECT_EQ(m_pCanvas->GetChildWindowCount(), nWindows);
    EXPECT_NE(Saved().find("<snp:value>42</snp:value>"), std::string::npos) << Saved();

    // What the window shows (the frame as the server has it drawn, the
    // canvas a child of it): every block and the constant painted.
    Settle();
    QWidget* pTop = m_pFrame->GetWidget()->window();
    const QImage image = pTop->grab().toImage();
    ASSERT_FALSE(image.isNull());
    CPoint corner(client.right - 40, client.bottom - 40);
    m_pCanvas->ClientToScreen(&corner);
    const QPoint cornerInTop = pTop->mapFromGlobal(QPoint(corner.x, corner.y));
    const QRgb background = image.pixel(cornerInTop);
    for (CGraphicalCtrl* pCtrl : {static_cast<CGraphicalCtrl*>(pFirst), static_cast<CGraphicalCtrl*>(pConstant)}) {
        CRect rect;
        pCtrl->GetWindowRect(&rect);
        const QPoint topLeft = pTop->mapFromGlobal(QPoint(rect.left, rect.top));
        int nPainted = 0;
        for (int y = topLeft.y(); y < topLeft.y() + rect.Height(); ++y)
            for (int x = topLeft.x(); x < topLeft.x() + rect.Width(); ++x)
                nPainted += image.valid(x, y) && image.pixel(x, y) != background ? 1 : 0;
        EXPECT_GT(nPainted, 20) << pCtrl->GetId().GetString();
    }
    Picture("canvas-on-xvfb");
}

} // namespace
