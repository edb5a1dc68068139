// The attributes view in editor windows: the definition claimed from other
// windows when it opens, a contained definition expanded in one window
// closing the other window that showed it as its own, and giving an
// expanded definition up to a window that claims it.
#include "gridtestenv.h"

#include <bowrightgrids/attrrows.h>
#include <bowrightgrids/cbusobjattrsview.h>
#include <bowrightgrids/cbusobjverbsview.h>

#include <bowrightdoc/cbowrightdoc.h>

#include <afx/cframewnd.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <memory>

using namespace bowright;
using namespace gridtest;
using srvlink2::CRZBusObjDef;

namespace {

// An editor window: a frame, its document and the attributes view.
struct Editor {
    CFrameWnd* frame = nullptr; // deletes itself with its window
    HWND hFrame = nullptr;      // asked after the frame may have gone
    CBusObjAttrsView* view = nullptr;
    std::unique_ptr<CBowrightDoc> doc;
    bool closed = false;

    void Open(CRZBusObjDef* def)
    {
        doc = std::make_unique<CBowrightDoc>();
        doc->m_bAutoDelete = FALSE;
        doc->SetDefinition(def);
        doc->GetOpenedDefinitions().SetAt(def->name(srvlink2::RZ_NAME_FORM), def);
        frame = new CFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, def->name(srvlink2::RZ_NAME_FORM)));
        hFrame = frame->GetSafeHwnd();
        view = new CBusObjAttrsView;
        ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 300), frame, 1));
        doc->AddView(view);
        view->OnInitialUpdate();
        frame->ShowWindow(SW_SHOW);
        QApplication::processEvents();
    }
    bool IsOpen() const { return frame != nullptr && CWnd::FromHandlePermanent(hFrame) == frame; }
    void Close()
    {
        if (IsOpen())
            frame->DestroyWindow();
        frame = nullptr;
        view = nullptr;
    }
};

TEST(AttrsView, ExpandingInOneWindowClosesTheWindowThatShowedItAndMarksTheEditor)
{
    CRZBusObjDef* address = Define("ViewAddress", {{"Street"}, {"City"}, {"ObjectEventId"}});
    CRZBusObjDef* order = Define("ViewOrder", {{"OrderId"}, {"ShipTo", "ViewAddress", ""}, {"ObjectEventId"}});
    Editor second;
    second.Open(address);
    Editor first;
    first.Open(order);
    ASSERT_TRUE(second.IsOpen());

    CAttrGridCtrl& grid = first.view->GetGrid();
    EXPECT_EQ(grid.CGridCore::GetValueRowCol(2, kColName), "ShipTo");
    grid.SetCurrentCell(2, kColName);
    ASSERT_EQ(grid.ToggleExpand(), 1);
    QApplication::processEvents();
    EXPECT_FALSE(second.IsOpen());
    EXPECT_EQ(grid.CGridCore::GetValueRowCol(3, 0), "2.1");

    // An Address cell edited in Order's window marks Order's title.
    order->SetState(1);
    address->SetState(1);
    grid.SetCurrentCell(4, kColComments);
    ASSERT_TRUE(grid.StartEditing());
    grid.SetEditText("town");
    grid.EndEditing();
    EXPECT_EQ(address->GetAttrs(0)->GetAt(1)->m_strComments, "town");
    EXPECT_TRUE(first.doc->IsModified());
    EXPECT_NE(CString(first.doc->GetTitle()).Find(" *"), -1);

    // Address opened again in a window of its own collapses it in Order's.
    Editor third;
    third.Open(address);
    EXPECT_EQ(grid.CGridCore::GetValueRowCol(3, kColName), "ObjectEventId");
    CObject* opened = nullptr;
    EXPECT_FALSE(first.doc->GetOpenedDefinitions().Lookup("ViewAddress", opened));
    third.Close();
    first.Close();
}

TEST(VerbsView, InformationTypedMarksTheDocumentAndTypingItBackKeepsTheMark)
{
    CRZBusObjDef* def = Define("VerbsViewDef", {{"ObjectEventId"}});
    def->SetAppInfo("cn=orders");
    CBowrightDoc doc;
    doc.m_bAutoDelete = FALSE;
    doc.SetDefinition(def);
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "verbs"));
    auto* view = new CBusObjVerbsView;
    ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 400), frame, 1));
    doc.AddView(view);
    view->OnInitialUpdate();
    frame->ShowWindow(SW_SHOW);
    QApplication::processEvents();
    CString shown;
    view->GetInfoEdit().GetWindowText(shown);
    EXPECT_EQ(shown, "cn=orders");
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(view->GetGrid().GetRowCount(), static_cast<ROWCOL>(def->GetVerbs(0)->GetSize() + 1));

    view->GetInfoEdit().SetWindowText("cn=orders2");
    QApplication::processEvents();
    EXPECT_EQ(def->GetAppInfo(), "cn=orders2");
    EXPECT_TRUE(doc.IsModified());
    view->GetInfoEdit().SetWindowText("cn=orders");
    QApplication::processEvents();
    EXPECT_TRUE(doc.IsModified());
    const QImage image = frame->GetSafeHwnd() ? view->GetGrid().GetGridWidget()->window()->grab().toImage() : QImage();
    EXPECT_TRUE(image.save(QDir::temp().filePath("bowright-verbsview.png")));
    frame->DestroyWindow();
}

} // namespace
