// Drag and drop within one program: a tree's item dragged onto a grid, the
// drag run by the layer's scripted drag loop, started by real mouse events
// on the tree (TVN_BEGINDRAG).
#include "uitestutil.h"

#include <afx/afxole.h>
#include <afx/cdragscript.h>
#include <afx/ctreectrl.h>
#include <afx/cview.h>
#include <afx/cwinapp.h>
#include <gridkit/cgridwnd.h>
#include <win/globalmem.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr UINT kTreeId = 301;
constexpr UINT kGridId = 302;

UINT ObjectFormat()
{
    return RegisterClipboardFormat("Suite Test Object");
}

// The window holding the tree: a dragged item goes out as its name under
// the object format; a move takes it out of the tree.
class CSourceWnd : public CWnd {
public:
    CTreeCtrl m_tree;
    DROPEFFECT m_lastEffect = DROPEFFECT_NONE;
    int m_drags = 0;

protected:
    afx_msg void OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult)
    {
        auto* nm = reinterpret_cast<NMTREEVIEW*>(pNMHDR);
        ++m_drags;
        const CString name = m_tree.GetItemText(nm->itemNew.hItem);
        HGLOBAL hMem = GlobalAlloc(GHND, static_cast<std::size_t>(name.GetLength()) + 1);
        std::memcpy(GlobalLock(hMem), static_cast<LPCTSTR>(name), static_cast<std::size_t>(name.GetLength()));
        GlobalUnlock(hMem);
        COleDataSource source;
        source.CacheGlobalData(static_cast<CLIPFORMAT>(ObjectFormat()), hMem);
        m_lastEffect = source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE);
        if (m_lastEffect == DROPEFFECT_MOVE)
            m_tree.DeleteItem(nm->itemNew.hItem);
        *pResult = 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSourceWnd, CWnd)
    ON_NOTIFY(TVN_BEGINDRAG, kTreeId, OnBeginDrag)
END_MESSAGE_MAP()

// The grid's drop target: data cells take the object format (Ctrl copies,
// else it moves), headers refuse; a dropped name becomes a new last row.
class CGridDropTarget : public COleDropTarget {
public:
    explicit CGridDropTarget(CGridWnd* pGrid) : m_pGrid(pGrid) {}
    std::vector<std::string> m_calls;
    bool m_refuseDrop = false;

    DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pData, DWORD keyState, CPoint point) override
    {
        m_calls.push_back("enter");
        return Answer(pWnd, pData, keyState, point);
    }
    DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pData, DWORD keyState, CPoint point) override
    {
        m_calls.push_back("over");
        return Answer(pWnd, pData, keyState, point);
    }
    void OnDragLeave(CWnd*) override { m_calls.push_back("leave"); }
    BOOL OnDrop(CWnd*, COleDataObject* pData, DROPEFFECT effect, CPoint) override
    {
        m_calls.push_back(effect == DROPEFFECT_COPY ? "drop copy" : "drop move");
        if (m_refuseDrop)
            return FALSE;
        HGLOBAL hMem = pData->GetGlobalData(static_cast<CLIPFORMAT>(ObjectFormat()));
        if (hMem == nullptr)
            return FALSE;
        const std::string name(static_cast<const char*>(GlobalLock(hMem)));
        GlobalUnlock(hMem);
        GlobalFree(hMem);
        const ROWCOL row = m_pGrid->GetRowCount() + 1;
        m_pGrid->SetRowCount(row);
        m_pGrid->SetValueRange(CGridRange(row, 1), name.c_str());
        return TRUE;
    }

private:
    DROPEFFECT Answer(CWnd* pWnd, COleDataObject* pData, DWORD keyState, CPoint point)
    {
        EXPECT_EQ(pWnd, m_pGrid);
        if (!pData->IsDataAvailable(static_cast<CLIPFORMAT>(ObjectFormat())))
            return DROPEFFECT_NONE;
        if (m_pGrid->HitTest(point) != GRID_HT_CELL)
            return DROPEFFECT_NONE;
        return (keyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
    }
    CGridWnd* m_pGrid;
};

// A window with the tree on the left and the grid on the right.
struct Rig {
    CSourceWnd window;
    CGridWnd grid;
    CGridDropTarget target{&grid};

    bool Build()
    {
        if (!window.CreateEx(0, nullptr, "drag", WS_OVERLAPPEDWINDOW, 0, 0, 640, 400, nullptr, nullptr) ||
            !window.m_tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS, CRect(0, 0, 200, 400), &window, kTreeId) ||
            !grid.Create(WS_CHILD | WS_VISIBLE, CRect(220, 0, 620, 400), &window, kGridId))
            return false;
        grid.SetRowCount(2);
        grid.SetColCount(2);
        window.m_tree.InsertItem("Customer");
        window.m_tree.InsertItem("Order");
        window.ShowWindow(SW_SHOW);
        QApplication::processEvents();
        return target.Register(&grid) == TRUE;
    }

    QTreeWidget* Tree() { return static_cast<QTreeWidget*>(window.m_tree.GetWidget()); }

    // Presses the mouse on a top-level item of the tree and moves it far
    // enough for Qt to start a drag: the scripted drag runs inside.
    void DragItem(int index)
    {
        QTreeWidgetItem* item = Tree()->topLevelItem(index);
        ASSERT_NE(item, nullptr);
        QWidget* viewport = Tree()->viewport();
        const QPointF from = Tree()->visualItemRect(item).center();
        const QPointF to = from + QPointF(QApplication::startDragDistance() + 10, 0);
        QMouseEvent press(QEvent::MouseButtonPress, from, viewport->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &press);
        // The first move makes the view ready to drag, the next one starts it.
        for (int i = 0; i < 2; ++i) {
            QMouseEvent move(QEvent::MouseMove, to, viewport->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QCoreApplication::sendEvent(viewport, &move);
        }
        QMouseEvent release(QEvent::MouseButtonRelease, to, viewport->mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &release);
    }

    std::vector<std::string> TreeItems()
    {
        std::vector<std::string> names;
        for (int i = 0; i < Tree()->topLevelItemCount(); ++i)
            names.push_back(Tree()->topLevelItem(i)->text(0).toStdString());
        return names;
    }

    CPoint CellCenter(ROWCOL row, ROWCOL col) { return grid.CalcRectFromRowCol(row, col).CenterPoint(); }
};

} // namespace

TEST(DragDrop, TreeItemDroppedOnTheGridArrivesWithTheTargetsEffect)
{
    struct Case {
        const char* what;
        DWORD keyState;
        bool onHeader;
        bool cancel;
        bool refuseDrop;
        DROPEFFECT effect;              // what the source's DoDragDrop gives
        std::vector<std::string> tree;  // the tree's items afterwards
        const char* newRow;             // the grid's new third row, or null
        std::vector<std::string> calls; // the target's calls
    };
    const std::vector<Case> cases = {
        {"plain drag moves",
         MK_LBUTTON,
         false,
         false,
         false,
         DROPEFFECT_MOVE,
         {"Customer"},
         "Order",
         {"enter", "over", "drop move"}},
        {"Ctrl copies",
         MK_LBUTTON | MK_CONTROL,
         false,
         false,
         false,
         DROPEFFECT_COPY,
         {"Customer", "Order"},
         "Order",
         {"enter", "over", "drop copy"}},
        {"header refuses",
         MK_LBUTTON,
         true,
         false,
         false,
         DROPEFFECT_NONE,
         {"Customer", "Order"},
         nullptr,
         {"enter", "over", "leave"}},
        {"Escape gives up",
         MK_LBUTTON,
         false,
         true,
         false,
         DROPEFFECT_NONE,
         {"Customer", "Order"},
         nullptr,
         {"enter", "over", "leave"}},
        {"drop refused",
         MK_LBUTTON,
         false,
         false,
         true,
         DROPEFFECT_NONE,
         {"Customer", "Order"},
         nullptr,
         {"enter", "over", "drop move"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig;
        ASSERT_TRUE(rig.Build());
        CSourceWnd& window = rig.window;
        CGridWnd& grid = rig.grid;
        CGridDropTarget& target = rig.target;
        target.m_refuseDrop = c.refuseDrop;
        CDragScript script;
        auto& drag = script.NextDrag()
                         .Over(&window.m_tree, CPoint(50, 50), c.keyState) // the tree takes no drops
                         .Over(&grid, c.onHeader ? rig.CellCenter(0, 1) : rig.CellCenter(1, 1), c.keyState);
        if (c.cancel)
            drag.Cancel();
        rig.DragItem(1);

        EXPECT_EQ(window.m_drags, 1);
        ASSERT_EQ(script.GetDrags().size(), 1u);
        const CDragScript::Record& record = script.GetDrags()[0];
        EXPECT_TRUE(record.scripted);
        EXPECT_EQ(record.allowed, DROPEFFECT_COPY | DROPEFFECT_MOVE);
        const DROPEFFECT over = c.onHeader                  ? DROPEFFECT_NONE
                                : (c.keyState & MK_CONTROL) ? DROPEFFECT_COPY
                                                            : DROPEFFECT_MOVE;
        EXPECT_EQ(record.feedback, (std::vector<DROPEFFECT>{DROPEFFECT_NONE, over}));
        EXPECT_EQ(record.result, c.effect);
        EXPECT_EQ(window.m_lastEffect, c.effect);
        EXPECT_EQ(rig.TreeItems(), c.tree);
        EXPECT_EQ(grid.GetRowCount(), c.newRow ? 3u : 2u);
        if (c.newRow) {
            EXPECT_EQ(grid.GetValueRowCol(3, 1), c.newRow);
        }
        EXPECT_EQ(target.m_calls, c.calls);
    }
}

// A target that scrolls while the drag rests in a band along its top edge:
// there its OnDragScroll answers for the point (with the scroll bit) and
// neither OnDragEnter nor OnDragOver is asked; elsewhere they are.
TEST(DragDrop, ScrollingAnswerStandsForEnterAndOver)
{
    class CScrollTarget : public COleDropTarget {
    public:
        std::vector<std::string> m_calls;
        DROPEFFECT OnDragScroll(CWnd*, DWORD, CPoint point) override
        {
            m_calls.push_back("scroll " + std::to_string(point.y));
            return point.y < 10 ? DROPEFFECT_SCROLL | DROPEFFECT_COPY : DROPEFFECT_NONE;
        }
        DROPEFFECT OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint) override
        {
            m_calls.push_back("enter");
            return DROPEFFECT_MOVE;
        }
        DROPEFFECT OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) override
        {
            m_calls.push_back("over");
            return DROPEFFECT_MOVE;
        }
        BOOL OnDrop(CWnd*, COleDataObject*, DROPEFFECT effect, CPoint) override
        {
            m_calls.push_back(effect == DROPEFFECT_COPY ? "drop copy" : "drop move");
            return TRUE;
        }
    };
    CWnd window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, "scroll", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
    CScrollTarget target;
    ASSERT_TRUE(target.Register(&window));
    HGLOBAL hMem = GlobalAlloc(GHND, 2);
    static_cast<char*>(GlobalLock(hMem))[0] = 'x';
    GlobalUnlock(hMem);
    COleDataSource source;
    source.CacheGlobalData(static_cast<CLIPFORMAT>(ObjectFormat()), hMem);
    CDragScript script;
    script.NextDrag().Over(&window, CPoint(50, 5)).Over(&window, CPoint(50, 50)).Over(&window, CPoint(50, 6));
    EXPECT_EQ(source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE), DROPEFFECT_COPY);
    ASSERT_EQ(script.GetDrags().size(), 1u);
    EXPECT_EQ(script.GetDrags()[0].feedback,
              (std::vector<DROPEFFECT>{DROPEFFECT_COPY, DROPEFFECT_MOVE, DROPEFFECT_COPY}));
    EXPECT_EQ(target.m_calls,
              (std::vector<std::string>{"scroll 5", "scroll 5", "scroll 50", "over", "scroll 6", "drop copy"}));
    // The default scrolls nothing: a plain target's enter and over answer.
    COleDropTarget plain;
    EXPECT_EQ(plain.OnDragScroll(&window, MK_LBUTTON, CPoint(0, 0)), DROPEFFECT_NONE);
}

// A drop source takes part in the drag: asked whether to go on with each
// point's keys, told the effect at each point with the pointer on it, and
// asked once more at the end; its cancel or drop ends the drag there.
TEST(DragDrop, DropSourceIsAskedAtEachPointAndAtTheEnd)
{
    class CRecordingSource : public COleDropSource {
    public:
        std::vector<std::string> m_calls;
        std::vector<CPoint> m_pointer; // the pointer at each feedback, window client
        CWnd* m_pWnd = nullptr;
        SCODE m_answerAtThird = 0; // what QueryContinueDrag answers at the third point
        SCODE QueryContinueDrag(BOOL bEscapePressed, DWORD dwKeyState) override
        {
            m_calls.push_back(std::string("query") + (bEscapePressed ? " escape" : "") +
                              ((dwKeyState & MK_LBUTTON) ? " button" : "") +
                              ((dwKeyState & MK_CONTROL) ? " ctrl" : ""));
            if (m_answerAtThird != 0 && m_pointer.size() == 2)
                return m_answerAtThird;
            return COleDropSource::QueryContinueDrag(bEscapePressed, dwKeyState);
        }
        SCODE GiveFeedback(DROPEFFECT effect) override
        {
            m_calls.push_back(effect == DROPEFFECT_NONE ? "feedback none" : "feedback copy");
            CPoint pt;
            ::GetCursorPos(&pt);
            m_pWnd->ScreenToClient(&pt);
            m_pointer.push_back(pt);
            return COleDropSource::GiveFeedback(effect);
        }
    };
    class CTarget : public COleDropTarget {
    public:
        int m_drops = 0;
        DROPEFFECT OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint point) override { return Answer(point); }
        DROPEFFECT OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint point) override { return Answer(point); }
        BOOL OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint) override { return ++m_drops, TRUE; }
        // The left half takes the data.
        static DROPEFFECT Answer(CPoint point) { return point.x < 150 ? DROPEFFECT_COPY : DROPEFFECT_NONE; }
    };
    CWnd window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, "target", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
    CTarget target;
    ASSERT_TRUE(target.Register(&window));

    struct Case {
        const char* pszName;
        bool bCancel;        // the script gives the drag up at the end
        SCODE answerAtThird; // the source's answer at the third point
        std::vector<std::string> calls;
        int nDrops;
        DROPEFFECT result;
    } cases[] = {
        {"dropped",
         false,
         0,
         {"query button", "feedback copy", "query button", "feedback none", "query button ctrl", "feedback copy",
          "query ctrl"},
         1,
         DROPEFFECT_COPY},
        {"given up",
         true,
         0,
         {"query button", "feedback copy", "query button", "feedback none", "query button ctrl", "feedback copy",
          "query escape button ctrl"},
         0,
         DROPEFFECT_NONE},
        {"the source cancels",
         false,
         DRAGDROP_S_CANCEL,
         {"query button", "feedback copy", "query button", "feedback none", "query button ctrl"},
         0,
         DROPEFFECT_NONE},
        {"the source drops",
         false,
         DRAGDROP_S_DROP,
         {"query button", "feedback copy", "query button", "feedback none", "query button ctrl"},
         1,
         DROPEFFECT_COPY},
    };
    for (const Case& c : cases) {
        HGLOBAL hMem = GlobalAlloc(GHND, 2);
        static_cast<char*>(GlobalLock(hMem))[0] = 'x';
        GlobalUnlock(hMem);
        COleDataSource source;
        source.CacheGlobalData(static_cast<CLIPFORMAT>(ObjectFormat()), hMem);
        CRecordingSource dropSource;
        dropSource.m_pWnd = &window;
        dropSource.m_answerAtThird = c.answerAtThird;
        target.m_drops = 0;
        CDragScript script;
        CDragScript::Drag& drag = script.NextDrag()
                                      .Over(&window, CPoint(20, 30))
                                      .Over(&window, CPoint(200, 40))
                                      .Over(&window, CPoint(60, 50), MK_LBUTTON | MK_CONTROL);
        if (c.bCancel)
            drag.Cancel();
        EXPECT_EQ(source.DoDragDrop(DROPEFFECT_COPY, nullptr, &dropSource), c.result) << c.pszName;
        EXPECT_EQ(dropSource.m_calls, c.calls) << c.pszName;
        EXPECT_EQ(target.m_drops, c.nDrops) << c.pszName;
        // The pointer stood on each point when the source was told.
        if (c.answerAtThird == 0) {
            EXPECT_EQ(dropSource.m_pointer, (std::vector<CPoint>{CPoint(20, 30), CPoint(200, 40), CPoint(60, 50)}))
                << c.pszName;
        }
    }
    // Without a drop source nothing changes: a plain drag drops as before.
    HGLOBAL hMem = GlobalAlloc(GHND, 2);
    COleDataSource source;
    source.CacheGlobalData(static_cast<CLIPFORMAT>(ObjectFormat()), hMem);
    CDragScript script;
    script.NextDrag().Over(&window, CPoint(20, 30));
    EXPECT_EQ(source.DoDragDrop(DROPEFFECT_COPY), DROPEFFECT_COPY);
}
