// Shared pieces of the diagram kit's tests: a port user object class, a
// symbol whose ports can refuse links, and model builders.
#pragma once

#include "diagramtestids.h"

#include <afx/afxwin.h>
#include <diagramkit/odcomponent.h>
#include <diagramkit/odcontroller.h>
#include <diagramkit/odmodel.h>
#include <diagramkit/odviewport.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include <vector>

class CTestPortData : public CObject {
    DECLARE_DYNCREATE(CTestPortData)
};

// A box symbol from the drawing resource; refuse makes every port refuse links.
class CTestSymbol : public CODSymbolComponent {
    DECLARE_SERIAL(CTestSymbol)
public:
    BOOL m_refuse = FALSE;
    int m_connects = 0;
    BOOL AcceptConnection(const CODPortComponent* pOwn, const CODPortComponent* pOther) const override
    {
        return !m_refuse && CODSymbolComponent::AcceptConnection(pOwn, pOther);
    }
    void OnConnect(CODPortComponent*, CODPortComponent*) override { ++m_connects; }
};

inline CTestSymbol* MakeBox(int x, int y)
{
    auto* s = new CTestSymbol;
    if (!s->Create(IDR_SYMBOL_BOX)) {
        delete s;
        return nullptr;
    }
    s->Translate(x, y);
    return s;
}

// The archive form of a model, for comparing two models.
inline std::vector<BYTE> Bytes(CODModel& m)
{
    return m.SaveToBytes();
}

// A frame with one viewport filling it (the given one or a plain one),
// showing a model the test owns; the mouse through QTest and Qt events.
struct Window {
    CFrameWnd* frame = nullptr;
    CODViewport* view = nullptr;
    CODModel model;
    explicit Window(CODViewport* pView = nullptr)
    {
        model.SetSize(CSize(2000, 1500));
        frame = new CFrameWnd;
        frame->Create(nullptr, "Diagram", WS_OVERLAPPEDWINDOW, CRect(0, 0, 820, 640));
        view = pView ? pView : new CODViewport;
        view->SetModel(&model);
        view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 600), frame, AFX_IDW_PANE_FIRST);
        view->SetGridVisible(FALSE);
        frame->ShowWindow(SW_SHOW);
        QApplication::processEvents();
    }
    ~Window() { frame->DestroyWindow(); }
    CODController* ctl() { return view->GetController(); }
    QPoint At(CPoint lp) const
    {
        const CPoint dp = view->LPtoDP(lp);
        return QPoint(dp.x, dp.y);
    }
    void Click(CPoint lp) { QTest::mouseClick(view->GetCanvas(), Qt::LeftButton, Qt::NoModifier, At(lp)); }
    void Move(QPoint pos, Qt::MouseButtons buttons)
    {
        QMouseEvent ev(QEvent::MouseMove, QPointF(pos), view->GetCanvas()->mapToGlobal(QPointF(pos)), Qt::NoButton,
                       buttons, Qt::NoModifier);
        QApplication::sendEvent(view->GetCanvas(), &ev);
    }
    void Drag(CPoint from, CPoint to)
    {
        QTest::mousePress(view->GetCanvas(), Qt::LeftButton, Qt::NoModifier, At(from));
        const QPoint a = At(from), b = At(to);
        for (int i = 1; i <= 4; ++i)
            Move(a + (b - a) * i / 4, Qt::LeftButton);
        QTest::mouseRelease(view->GetCanvas(), Qt::LeftButton, Qt::NoModifier, b);
    }
    void Command(UINT id) { view->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0); }
    int Widgets() const { return static_cast<int>(view->GetWidget()->findChildren<QWidget*>().size()) + 1; }
};
