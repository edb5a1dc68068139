// The viewport and controller with the mouse (offscreen, QTest and the
// window layer's messages): placing, linking, moving, undo, in-place edits,
// the widget count, paste, drag between views, zoom and printing.
#include "diagramtestutil.h"

#include <afx/afxwin.h>
#include <afx/cdragscript.h>
#include <afx/cedit.h>
#include <afx/cmodalscript.h>
#include <diagramkit/odcommand.h>
#include <diagramkit/odcontroller.h>
#include <diagramkit/odviewport.h>
#include <win/globalmem.h>

#include <QApplication>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Runs a viewport and its controller offscreen, with mouse events and command ids going in and the
// model, widget count, image or PDF checked at the end. Window brings a model and a view of it,
// and Click and Drag take points in model units, so they hold at any zoom. Drags between windows
// and the print dialog are answered by script objects, which must be set up before the action and
// live until it is over. FirstLink finds the link that a drawing tool has put into the model, as
// the tool does not hand it back.
CODLinkComponent* FirstLink(CODModel& m)
{
    CODLinkComponent* link = nullptr;
    m.ForEach([&](CODComponent* c) {
        link = dynamic_cast<CODLinkComponent*>(c);
        // Stops at the first link, or else the next component would overwrite the pointer. Without
        // any link the last cast leaves null, which callers check.
        return link == nullptr;
    });
    return link;
}

TEST(DiagramView, PlaceTwoSymbolsLinkThemMoveOneAndUndoEachStep)
{
    Window w;
    CTestSymbol* a = MakeBox(0, 0);
    w.ctl()->BeginPlaceSymbol(a);
    w.Click(CPoint(100, 100));
    // The first state is taken with a already placed, not from an empty model. Three more follow,
    // so three undos lead back to a alone and leave its insertion in the history.
    std::vector<std::vector<BYTE>> states{w.model.SaveToBytes()};
    CTestSymbol* b = MakeBox(0, 0);
    w.ctl()->BeginPlaceSymbol(b);
    w.Click(CPoint(300, 100));
    ASSERT_EQ(w.model.GetComponentCount(), 2);
    EXPECT_EQ(a->GetBounds().TopLeft(), w.view->SnapToGrid(CPoint(100, 100)));
    states.push_back(w.model.SaveToBytes());

    // A link from a's right port to b's left port, with one bend.
    w.ctl()->BeginDrawLink(new CODLinkComponent);
    w.Click(a->GetPort(1)->GetCenter());
    // A click away from any port adds a bend and keeps the tool going; the click on b's port ends
    // the link. That gives three vertices.
    w.Click(CPoint(240, 200));
    w.Click(b->GetPort(0)->GetCenter());
    CODLinkComponent* link = FirstLink(w.model);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->GetSourcePort(), a->GetPort(1));
    EXPECT_EQ(link->GetTargetPort(), b->GetPort(0));
    EXPECT_EQ(link->GetVertexCount(), 3);
    states.push_back(w.model.SaveToBytes());

    // Dragging a by its body: the link's end follows.
    w.ctl()->ClearSelection();
    const CPoint port = a->GetPort(1)->GetCenter();
    // Pressed inside the body, away from the ports, and pulled straight down by 200, so the port
    // and the link's tail must both shift by (0, 200).
    w.Drag(CPoint(120, 110), CPoint(120, 310));
    EXPECT_EQ(a->GetPort(1)->GetCenter(), port + CSize(0, 200));
    EXPECT_EQ(link->GetVertex(0), port + CSize(0, 200));
    states.push_back(w.model.SaveToBytes());

    // Three undos and three redos through the view's commands.
    for (int i = 3; i >= 1; --i) {
        w.Command(ID_EDIT_UNDO);
        // The first round, i = 3, takes back the move and must give entry 2, where the link is
        // already drawn.
        EXPECT_EQ(w.model.SaveToBytes(), states[static_cast<size_t>(i - 1)]) << i;
    }
    for (int i = 1; i <= 3; ++i) {
        w.Command(ID_EDIT_REDO);
        EXPECT_EQ(w.model.SaveToBytes(), states[static_cast<size_t>(i)]) << i;
    }
    // The link was taken out and put back by the loops, yet the pointer still works: the same
    // object returns.
    EXPECT_EQ(link->GetVertex(0), a->GetPort(1)->GetCenter());

    // A link drawn from a refusing symbol's port starts free.
    CTestSymbol* c = MakeBox(0, 0);
    c->m_refuse = TRUE;
    w.ctl()->BeginPlaceSymbol(c);
    w.Click(CPoint(500, 400));
    w.ctl()->BeginDrawLink(new CODLinkComponent);
    w.Click(c->GetPort(1)->GetCenter());
    w.Click(b->GetPort(1)->GetCenter());
    // A new component goes to the end of the list, so the last index is the link just drawn.
    // FirstLink would find the older one.
    CODLinkComponent* free = static_cast<CODLinkComponent*>(w.model.GetComponent(w.model.GetComponentCount() - 1));
    EXPECT_EQ(free->GetSourcePort(), nullptr);
    EXPECT_EQ(free->GetVertex(0), c->GetPort(1)->GetCenter());
    EXPECT_EQ(free->GetTargetPort(), b->GetPort(1));
}

TEST(DiagramView, AThousandSymbolsMakeNoMoreWidgetsAndEditingInPlaceAddsOneForTheEdit)
{
    Window w;
    w.model.SetSize(CSize(2500, 3000));
    CODComponentSet set;
    // Twenty-five columns and 40 rows. The last box starts at x = 20 + 24 * 95 = 2300 and y = 20 +
    // 39 * 70 = 2750, within the size of 2500 by 3000 set above.
    for (int i = 0; i < 1000; ++i)
        set.push_back(MakeBox(20 + (i % 25) * 95, 20 + (i / 25) * 70));
    ASSERT_TRUE(w.model.Do(new CODInsertCommand(&w.model, set)));
    // Pending events are handled first, so that the number taken as idle is a settled one.
    QApplication::processEvents();
    const int idle = w.Widgets();
    EXPECT_LE(idle, 10);
    // One scene item for each symbol: its parts are drawn by that item and add none of their own.
    EXPECT_EQ(w.view->GetGraphicsView()->scene()->items().size(), 1000);

    // A double click on a label edits it in one edit control; Enter keeps the text.
    auto* s = static_cast<CTestSymbol*>(set[0]);
    const CPoint onLabel = s->GetLabel()->GetRect().CenterPoint();
    QTest::mouseDClick(w.view->GetCanvas(), Qt::LeftButton, Qt::NoModifier, w.At(onLabel));
    ASSERT_NE(w.ctl()->GetTextEdit(), nullptr);
    // Compared with the idle count and not with a fixed number, so the test does not depend on how
    // many widgets the view itself needs.
    EXPECT_EQ(w.Widgets(), idle + 1);
    w.ctl()->GetTextEdit()->SetWindowText("Renamed");
    QTest::keyClick(w.ctl()->GetTextEdit()->GetWidget(), Qt::Key_Return);
    EXPECT_EQ(w.ctl()->GetTextEdit(), nullptr);
    EXPECT_EQ(s->GetLabel()->GetText(), CString("Renamed"));
    QApplication::processEvents();
    EXPECT_EQ(w.Widgets(), idle);
    // The edit went through the history, so one undo brings the old label back.
    w.Command(ID_EDIT_UNDO);
    EXPECT_EQ(s->GetLabel()->GetText(), CString("Box"));
}

TEST(DiagramView, PasteGivesNewIdsAndJoinsTheCopiedLink)
{
    Window w;
    CTestSymbol* a = MakeBox(100, 100);
    CTestSymbol* b = MakeBox(300, 100);
    w.model.Do(new CODInsertCommand(&w.model, {a, b}));
    auto* link = new CODLinkComponent;
    link->SetVertices({a->GetPort(1)->GetCenter(), b->GetPort(0)->GetCenter()});
    link->AttachEnd(CODLinkComponent::tail, a->GetPort(1));
    link->AttachEnd(CODLinkComponent::head, b->GetPort(0));
    w.model.Do(new CODInsertCommand(&w.model, {link}));
    w.Command(ID_OD_SELECT_ALL);
    // Three items in the order of insertion: a, b, link. The copies are appended in the same
    // order, which puts a's copy at index 3 and the link's copy at index 5.
    ASSERT_EQ(w.ctl()->GetSelection().size(), 3u);
    w.Command(ID_EDIT_COPY);
    w.Command(ID_EDIT_PASTE);
    ASSERT_EQ(w.model.GetComponentCount(), 6);
    std::vector<DWORD> ids;
    w.model.ForEach([&](CODComponent* c) {
        ids.push_back(c->GetID());
        return true;
    });
    std::sort(ids.begin(), ids.end());
    // Once sorted, equal ids would be neighbours, so finding no equal pair means that all of them
    // differ.
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
    auto* a2 = static_cast<CODSymbolComponent*>(w.model.GetComponent(3));
    auto* link2 = static_cast<CODLinkComponent*>(w.model.GetComponent(5));
    EXPECT_EQ(link2->GetSourcePort(), a2->GetPort(1));
    // The paste shifts the copies by (10, 10), so they do not hide the originals.
    EXPECT_EQ(a2->GetBounds().TopLeft(), a->GetBounds().TopLeft() + CSize(10, 10));
    EXPECT_EQ(w.ctl()->GetSelection().size(), 3u);
}

TEST(DiagramView, DragToAnotherModelsViewMovesTheItemsAndAForgedPayloadIsRefused)
{
    Window from, to;
    CTestSymbol* a = MakeBox(100, 100);
    from.model.Do(new CODInsertCommand(&from.model, {a}));
    {
        // Has to exist before the mouse is pressed, since it answers the drag that starts during
        // the moves below. Its scope ends before the models are checked.
        CDragScript script;
        script.NextDrag().Over(to.view, CPoint(400, 300)).Drop();
        // Pressing on a and pulling out of the window starts the drag.
        QTest::mousePress(from.view->GetCanvas(), Qt::LeftButton, Qt::NoModifier, from.At(CPoint(120, 110)));
        // The first move stays inside the view and the second leaves it. Only leaving turns the
        // move inside the model into a drag to elsewhere.
        from.Move(from.At(CPoint(130, 110)), Qt::LeftButton);
        from.Move(QPoint(900, 110), Qt::LeftButton);
        QTest::mouseRelease(from.view->GetCanvas(), Qt::LeftButton, Qt::NoModifier, QPoint(900, 110));
        ASSERT_EQ(script.GetDrags().size(), 1u);
        EXPECT_EQ(script.GetDrags()[0].result, DROPEFFECT_MOVE);
    }
    // The target reported a move, so the source has to remove its own item; for a copy it would
    // have kept it.
    EXPECT_EQ(from.model.GetComponentCount(), 0);
    ASSERT_EQ(to.model.GetComponentCount(), 1);
    auto* moved = dynamic_cast<CTestSymbol*>(to.model.GetComponent(0));
    ASSERT_NE(moved, nullptr);
    // The script's drop point is in the view's device units, so it is converted before it is
    // compared with model units.
    EXPECT_EQ(moved->GetBounds().TopLeft(), to.view->DPtoLP(CPoint(400, 300)));

    // Data under the kit's format that is not its payload: refused.
    struct Case {
        const char* what;
        std::vector<BYTE> bytes;
    };
    std::vector<BYTE> unregistered = CODController::MakePayload({to.model.GetComponent(0)});
    const std::string s(unregistered.begin(), unregistered.end());
    // Eleven bytes replace eleven, so only the class name is wrong and the rest of the payload
    // stays readable.
    std::memcpy(unregistered.data() + s.find("CTestSymbol"), "CTestSymbXl", 11);
    const std::vector<Case> cases = {{"garbage", std::vector<BYTE>(64, 0x41)}, {"an unregistered class", unregistered}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        COleDataSource src;
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, c.bytes.size());
        // A movable block has no fixed address: it is locked for the copy and unlocked before it
        // is handed over. The data source then owns the handle, so the test does not free it.
        std::memcpy(GlobalLock(h), c.bytes.data(), c.bytes.size());
        GlobalUnlock(h);
        src.CacheGlobalData(static_cast<CLIPFORMAT>(CODController::GetClipboardFormat()), h);
        CDragScript script;
        script.NextDrag().Over(to.view, CPoint(200, 200)).Drop();
        // The source offers a move, but the target accepts nothing and the drag ends with no
        // effect. A source that saw a move here would delete its data.
        EXPECT_EQ(src.DoDragDrop(DROPEFFECT_MOVE), DROPEFFECT_NONE);
        EXPECT_EQ(to.model.GetComponentCount(), 1);
    }
}

TEST(DiagramView, ZoomingInAndBackKeepsPositionsAndHits)
{
    Window w;
    CTestSymbol* a = MakeBox(200, 150);
    w.model.Do(new CODInsertCommand(&w.model, {a}));
    const CRect before = a->GetBounds();
    const CPoint centre(240, 170);
    // The return to 100 is part of the test: an error in rounding or scrolling left by the step to
    // 200 would show in the last round.
    for (int zoom : {100, 200, 100}) {
        SCOPED_TRACE(zoom);
        w.view->SetZoom(zoom);
        EXPECT_EQ(a->GetBounds(), before);
        const CPoint dp = w.view->LPtoDP(centre);
        EXPECT_EQ(w.view->DPtoLP(dp), centre);
        EXPECT_EQ(w.ctl()->HitTest(w.view->DPtoLP(dp)), a);
        w.ctl()->ClearSelection();
        w.Click(centre);
        EXPECT_TRUE(w.ctl()->IsSelected(a));
    }
    w.Command(ID_OD_ZOOM_IN);
    EXPECT_EQ(w.view->GetZoom(), 200);
    // The difference of two converted points is used because the scroll position cancels out; 100
    // units at 200 percent are 200 pixels.
    EXPECT_EQ(w.view->LPtoDP(CPoint(100, 100)) - w.view->LPtoDP(CPoint(0, 0)), CSize(200, 200));
    w.Command(ID_OD_ZOOM_NORMAL);
    EXPECT_EQ(w.view->GetZoom(), 100);
    // There are 100 units to the inch: 250 units are 2.5 inches, and 1.5 inches are 150 units.
    EXPECT_DOUBLE_EQ(w.view->LPtoInches(250), 2.5);
    EXPECT_EQ(w.view->InchesToLP(1.5), 150);
}

// Asks the pdfinfo program for the number of pages. Gives -1 when it cannot be run, takes longer
// than ten seconds or prints no line with the count, so the comparison fails and the test does not
// hang.
int PdfPages(const QString& pdf)
{
    QProcess info;
    info.start("pdfinfo", {pdf});
    if (!info.waitForFinished(10000))
        return -1;
    for (const QString& line : QString::fromUtf8(info.readAllStandardOutput()).split('\n'))
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    return -1;
}

TEST(DiagramView, ATwoPageModelPrintsTwoPages)
{
    Window w;
    w.model.SetSize(CSize(1700, 1100));
    // Two pages of 850 fill the width of 1700 and one page of 1100 the height. The second box
    // starts at x = 1000, on the second page.
    w.model.SetPageSize(CSize(850, 1100));
    w.model.Do(new CODInsertCommand(&w.model, {MakeBox(100, 100), MakeBox(1000, 100)}));
    QTemporaryDir dir;
    const QString pdf = dir.filePath("diagram.pdf");
    {
        // Must be in scope while printing runs, as it answers the file dialog with the path in the
        // temporary directory.
        CModalScript script;
        script.ChooseFile(pdf.toUtf8().constData());
        w.view->OnFilePrint();
    }
    EXPECT_EQ(PdfPages(pdf), 2);

    // The same model drawn into an image: the symbols' fill is there.
    QImage image;
    ASSERT_TRUE(w.view->DrawToImage(image));
    // One pixel for each model unit, so the points below can be read as model coordinates.
    EXPECT_EQ(image.size(), QSize(1700, 1100));
    // This point is (40, 10) inside the first box. The body's colour 0xCCFFFF holds blue in its
    // high byte, so red and green are 0xFF and blue is 0xCC.
    EXPECT_EQ(image.pixelColor(140, 110), QColor(0xFF, 0xFF, 0xCC));
}

} // namespace
