// What the kinds' tests share: a window with a viewport on a Flowwright
// model, symbols made as the program makes them, and links between ports.
#pragma once

#include "../testenv_p.h"

#include <afx/afxwin.h>
#include <diagramkit/odcommand.h>
#include <diagramkit/odcontroller.h>
#include <diagramkit/odviewport.h>
#include <flowwrightmodel/cflowwrightmodel.h>
#include <flowwrightmodel/cztlinks.h>
#include <flowwrightmodel/cztsymbols.h>
#include <flowwrightmodel/cztsymdecision.h>

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace flowwrighttest {

// A symbol of a kind: its drawing, its set-up, at a place.
template <class T> T* MakeSymbol(int x, int y)
{
    auto* p = new T;
    if (!p->CreateShape() || !p->InitSymbol()) {
        delete p;
        return nullptr;
    }
    const CRect b = p->GetBounds();
    p->Translate(x - b.left, y - b.top);
    return p;
}

template <class T> T* MakeLink()
{
    auto* p = new T;
    p->InitLink();
    return p;
}

// A frame with one kit viewport on a Flowwright model; the mouse through QTest.
struct KindsWindow {
    CFrameWnd* frame = nullptr;
    CODViewport* view = nullptr;
    flowwright::CFlowwrightModel model;
    KindsWindow()
    {
        model.SetSize(CSize(2000, 1500));
        frame = new CFrameWnd;
        frame->Create(nullptr, "Flowwright", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1020, 820));
        view = new CODViewport;
        view->SetModel(&model);
        view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 800), frame, AFX_IDW_PANE_FIRST);
        view->SetGridVisible(FALSE);
        frame->ShowWindow(SW_SHOW);
        QApplication::processEvents();
    }
    ~KindsWindow() { frame->DestroyWindow(); }
    KindsWindow(const KindsWindow&) = delete;
    KindsWindow& operator=(const KindsWindow&) = delete;
    CODController* ctl() { return view->GetController(); }
    QPoint At(CPoint lp) const
    {
        const CPoint dp = view->LPtoDP(lp);
        return QPoint(dp.x, dp.y);
    }
    void Click(CPoint lp) { QTest::mouseClick(view->GetCanvas(), Qt::LeftButton, Qt::NoModifier, At(lp)); }
    // Places a symbol with the mouse (its top-left corner at the point).
    template <class T> T* Place(int x, int y)
    {
        T* p = MakeSymbol<T>(0, 0);
        if (p == nullptr)
            return nullptr;
        ctl()->BeginPlaceSymbol(p);
        Click(CPoint(x, y));
        return model.IndexOfChild(p) >= 0 ? p : nullptr;
    }
    // Draws a new link with the mouse from one port to another.
    template <class T> T* Draw(CODPortComponent* pFrom, CODPortComponent* pTo)
    {
        T* p = MakeLink<T>();
        ctl()->BeginDrawLink(p);
        Click(pFrom->GetCenter());
        Click(pTo->GetCenter());
        return model.IndexOfChild(p) >= 0 ? p : nullptr;
    }
};

} // namespace flowwrighttest
