// The views programs are made of: scroll views in each mapping mode, form
// views from a dialog template, views that are a control, and static and
// dynamic splitters.
#include "uitestutil.h"

#include <afx/afxwin.h>
#include <afx/carchive.h>
#include <afx/cctrlview.h>
#include <afx/cformview.h>
#include <afx/cmemfile.h>
#include <afx/cscrollview.h>
#include <afx/csplitterwnd.h>

#include <QAbstractButton>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Opens documents through single document templates and checks the views that come with them, by
// pixel, scroll position, widget geometry and view count. The template creates document, frame and
// view from runtime classes without arguments, so the square view takes its mapping mode from two
// globals that have to be set before the document opens. OpenView does the opening for tests that
// need one view of a known type; the splitter tests open the document themselves and reach the
// frame through the first view. A test that runs to its end closes the document while its template
// is still in scope.
class CViewsDoc : public CDocument {
    DECLARE_DYNCREATE(CViewsDoc)
};
IMPLEMENT_DYNCREATE(CViewsDoc, CDocument)

int g_mapMode = MM_TEXT;
// Read by CSquareView when it sets its sizes and again at each draw, so it has to agree with
// g_mapMode for as long as a view is open.
int g_perInch = 0; // logical units per inch of g_mapMode (0: pixels)

// A scroll view ten inches square with a black square half an inch wide at
// one inch from the top left corner (in the mode's logical units).
class CSquareView : public CScrollView {
    DECLARE_DYNCREATE(CSquareView)
public:
    // With g_perInch at 0 a logical unit is a pixel, so an inch is the screen's resolution: 96
    // units at 96 dpi, against 1440 in MM_TWIPS.
    int Inch() const { return g_perInch ? g_perInch : CDC().GetDeviceCaps(LOGPIXELSX); }
    int Sign() const { return g_perInch ? -1 : 1; } // the fixed modes count y upwards
    void OnInitialUpdate() override
    {
        // The total size is positive in both directions even where y counts upwards; the sign
        // matters for positions and drawing. Page and line sizes are left to their defaults, which
        // the scroll bar test relies on.
        SetScrollSizes(g_mapMode, CSize(10 * Inch(), 10 * Inch()));
        CScrollView::OnInitialUpdate();
    }
    void OnDraw(CDC* pDC) override
    {
        const int in = Inch();
        // In MM_LOENGLISH this is (100, -100, 150, -150): bottom is numerically below top, since
        // going down the page means a falling y. Without the sign the square would lie above the
        // origin, out of the picture.
        const CRect square(in, Sign() * in, in + in / 2, Sign() * (in + in / 2));
        pDC->FillSolidRect(&square, RGB(0, 0, 0));
    }
};
IMPLEMENT_DYNCREATE(CSquareView, CScrollView)

template <class View> View* OpenView(CSingleDocTemplate& docTemplate)
{
    // A null path asks for a new, empty document, together with its frame and first view.
    CDocument* doc = docTemplate.OpenDocumentFile(nullptr);
    if (!doc)
        return nullptr;
    POSITION pos = doc->GetFirstViewPosition();
    // The result is null both when no document was made and when the view is of another class, so
    // callers assert on it before use.
    auto* view = dynamic_cast<View*>(doc->GetNextView(pos));
    if (view) {
        // The fixed frame size is what the tests' numbers rest on: a ten inch picture (960 pixels
        // at 96 dpi) is larger than 400 by 300 and has to scroll both ways. Pending messages are
        // then handled, so the layout has settled before the view is measured.
        view->GetParentFrame()->GetWidget()->resize(400, 300);
        AfxPumpMessages();
    }
    return view;
}

QImage Snapshot(CWnd* wnd)
{
    // grab() paints the widget at once, so no paint event has to be waited for. Pixel (0, 0) is
    // the view's own top left corner, not the frame's.
    return wnd->GetWidget()->grab().toImage();
}

TEST(ScrollView, EachMappingModeScrollsInItsOwnUnitsAndDrawsAtTheScrollPosition)
{
    struct Case {
        int mode;
        int perInch;
    };
    // Units per inch follow from the modes: 0.01 inch gives 100, 0.1 mm gives 254, a twentieth of
    // a point gives 1440. MM_TEXT has no fixed number, so its 0 selects the screen's resolution.
    const Case cases[] = {{MM_TEXT, 0},       {MM_LOENGLISH, 100}, {MM_HIENGLISH, 1000},
                          {MM_LOMETRIC, 254}, {MM_HIMETRIC, 2540}, {MM_TWIPS, 1440}};
    const int dpi = CDC().GetDeviceCaps(LOGPIXELSX);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Both globals are set before OpenView, as the view's initial update reads them while the
        // document is being opened.
        g_mapMode = c.mode;
        g_perInch = c.perInch;
        CSingleDocTemplate docTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CViewsDoc), RUNTIME_CLASS(CFrameWnd),
                                       RUNTIME_CLASS(CSquareView));
        auto* view = OpenView<CSquareView>(docTemplate);
        ASSERT_NE(view, nullptr);
        int mode = 0;
        SIZE total{}, page{}, line{};
        view->GetDeviceScrollSizes(mode, total, page, line);
        EXPECT_EQ(mode, c.mode);
        // Whatever the mode, the device size is ten inches of pixels: 25400 units in MM_HIMETRIC
        // come to 960 at 96 dpi. One pixel is allowed for rounding.
        EXPECT_NEAR(total.cx, 10 * dpi, 1);
        EXPECT_NEAR(total.cy, 10 * dpi, 1);
        EXPECT_EQ(view->GetTotalSize(), CSize(10 * view->Inch(), 10 * view->Inch()));

        // Before scrolling the square stands one inch in; after scrolling one
        // inch right and down it is at the window's top left corner.
        QImage before = Snapshot(view);
        // Two pixels inside the square's corner, so that a rounded edge doesn't decide the result.
        EXPECT_EQ(before.pixelColor(dpi + 2, dpi + 2), QColor(Qt::black));
        EXPECT_NE(before.pixelColor(2, 2), QColor(Qt::black));
        // In the modes that count y upwards, scrolling down means a negative y, such as (100,
        // -100) in MM_LOENGLISH. The device position checked next is positive in both cases.
        view->ScrollToPosition(CPoint(view->Inch(), view->Sign() * view->Inch()));
        EXPECT_NEAR(view->GetDeviceScrollPosition().x, dpi, 1);
        EXPECT_NEAR(view->GetDeviceScrollPosition().y, dpi, 1);
        const CPoint logical = view->GetScrollPosition();
        // The position passes through whole pixels, so it may come back slightly off. At 96 dpi a
        // pixel is about 26 units of MM_HIMETRIC, and the tolerance there is 2540 / 50 + 1 = 51.
        EXPECT_NEAR(logical.x, view->Inch(), view->Inch() / 50 + 1);
        EXPECT_NEAR(logical.y, view->Sign() * view->Inch(), view->Inch() / 50 + 1);
        QImage after = Snapshot(view);
        // The square is half an inch wide, so after the scroll it covers about pixels 0 to 47 at
        // 96 dpi, and the point at 98 that was black before is now background.
        EXPECT_EQ(after.pixelColor(2, 2), QColor(Qt::black));
        EXPECT_NE(after.pixelColor(dpi + 2, dpi + 2), QColor(Qt::black));

        // The position stays inside the scroll range.
        view->ScrollToPosition(CPoint(1000 * view->Inch(), view->Sign() * 1000 * view->Inch()));
        const CPoint end = view->GetDeviceScrollPosition();
        EXPECT_GT(end.x, 0);
        // The furthest position is the total less the visible width. At 96 dpi that is below 960 -
        // 300 = 660, provided the view shows more than 300 of the frame's 400 pixels.
        EXPECT_LT(end.x, 10 * dpi - 300);
        view->ScrollToPosition(CPoint(-100, view->Sign() * -100));
        // The request lay left of and above the origin in either direction of y: (-100, -100) in
        // MM_TEXT, (-100, 100) in the others.
        EXPECT_EQ(view->GetDeviceScrollPosition(), CPoint(0, 0));
        // Closing destroys the frame and the view with the document, so view must not be used
        // after this. It also leaves nothing open when this round's docTemplate goes out of scope.
        view->GetDocument()->OnCloseDocument();
    }
    // The dynamic splitter test opens square views without setting the globals and counts on
    // pixels here.
    g_mapMode = MM_TEXT;
    g_perInch = 0;
}

TEST(ScrollView, ScrollBarsAndTheirMessagesMoveThePicture)
{
    g_mapMode = MM_TEXT;
    g_perInch = 0;
    CSingleDocTemplate docTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CViewsDoc), RUNTIME_CLASS(CFrameWnd),
                                   RUNTIME_CLASS(CSquareView));
    auto* view = OpenView<CSquareView>(docTemplate);
    ASSERT_NE(view, nullptr);
    int mode = 0;
    SIZE total{}, page{}, line{};
    view->GetDeviceScrollSizes(mode, total, page, line);
    // The defaults for sizes not given: a page is a tenth of the total and a line a tenth of a
    // page, in whole pixels. At 96 dpi that is 960, 96 and 9.
    EXPECT_EQ(page.cy, total.cy / 10);
    EXPECT_EQ(line.cy, page.cy / 10);
    view->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    EXPECT_EQ(view->GetDeviceScrollPosition(), CPoint(0, line.cy));
    view->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_PAGERIGHT, 0), 0);
    // Only x is compared, because y still holds the line scrolled before.
    EXPECT_EQ(view->GetDeviceScrollPosition().x, page.cx);
    view->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
    EXPECT_EQ(view->GetDeviceScrollPosition().y, 0);
    // The layer's own bars are shown and follow the position.
    const auto bars = view->GetWidget()->findChildren<QScrollBar*>();
    // One bar for each direction; the picture is larger than the view both ways, so neither may be
    // hidden.
    ASSERT_EQ(bars.size(), 2);
    for (QScrollBar* bar : bars) {
        EXPECT_TRUE(bar->isVisible());
        // Setting the value from code has to move the view as a user's drag would. The two values
        // differ, so bars wired to the wrong axis would show.
        bar->setValue(bar->orientation() == Qt::Horizontal ? 30 : 40);
    }
    EXPECT_EQ(view->GetDeviceScrollPosition(), CPoint(30, 40));
    view->GetDocument()->OnCloseDocument();
}

// A form with the template's name field and Apply button.
class CNameForm : public CFormView {
    DECLARE_DYNCREATE(CNameForm)
public:
    // The template creates the form without arguments, so the default constructor is where the
    // dialog template's id is supplied.
    CNameForm() : CFormView(IDD_FORM) {}
    // The starting value reaches the name field through the first data exchange, when the view
    // gets its initial update.
    CString m_name = "Ada";
    int applied = 0;
    // Serves both directions: UpdateData(FALSE) copies m_name into the field, UpdateData(TRUE)
    // copies the field back.
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, IDC_NAME, m_name); }
    void OnDraw(CDC* pDC) override
    {
        CString text;
        // Reads the control rather than m_name, so the drawn text follows what is typed even
        // before UpdateData(TRUE).
        GetDlgItemText(IDC_NAME, text);
        pDC->TextOut(10, 10, "Form view: " + text);
    }

protected:
    afx_msg void OnApply() { ++applied; }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CNameForm, CFormView)
BEGIN_MESSAGE_MAP(CNameForm, CFormView)
    ON_BN_CLICKED(IDC_APPLY, OnApply)
END_MESSAGE_MAP()

TEST(FormView, BuildsTheTemplateExchangesDataTakesCommandsAndScrolls)
{
    CSingleDocTemplate docTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CViewsDoc), RUNTIME_CLASS(CFrameWnd),
                                   RUNTIME_CLASS(CNameForm));
    auto* form = OpenView<CNameForm>(docTemplate);
    ASSERT_NE(form, nullptr);
    CWnd* name = form->GetDlgItem(IDC_NAME);
    ASSERT_NE(name, nullptr);
    // The template's controls are direct children of the view, with no dialog window between them.
    EXPECT_EQ(name->GetParent(), form);
    EXPECT_TRUE(name->IsWindowVisible());
    CString text;
    name->GetWindowText(text);
    EXPECT_STREQ(text, "Ada") << "OnInitialUpdate ran UpdateData(FALSE)";
    name->SetWindowText("Grace");
    // Until this call m_name still holds "Ada"; changing the control's text alone doesn't touch
    // the member.
    ASSERT_TRUE(form->UpdateData(TRUE));
    EXPECT_STREQ(form->m_name, "Grace");

    auto* apply = qobject_cast<QAbstractButton*>(form->GetDlgItem(IDC_APPLY)->GetWidget());
    ASSERT_NE(apply, nullptr);
    // The click on the Qt button has to arrive as a BN_CLICKED command and pass through the form's
    // message map to OnApply.
    apply->click();
    EXPECT_EQ(form->applied, 1);

    // The template is taller than the window: scrolling moves the controls.
    const CSize total = form->GetTotalSize();
    // 300 is the height of the whole frame, so a taller template is sure to exceed the view inside
    // it.
    EXPECT_GT(total.cy, 300);
    const QPoint at = name->GetWidget()->pos();
    form->ScrollToPosition(CPoint(0, 50));
    // The controls are real child widgets, so scrolling down by 50 has to move them up by 50
    // pixels, not just shift the drawing.
    EXPECT_EQ(name->GetWidget()->pos(), at - QPoint(0, 50));
    form->GetDocument()->OnCloseDocument();
}

// Views that are a control; the tree view takes its selection reflected.
class CNotesView : public CTreeView {
    DECLARE_DYNCREATE(CNotesView)
public:
    std::vector<CString> selected;

protected:
    afx_msg void OnSelChanged(NMHDR* pNMHDR, LRESULT*)
    {
        // The cast holds because the map binds this handler to TVN_SELCHANGED, whose structure
        // begins with the NMHDR.
        auto* nm = reinterpret_cast<NMTREEVIEW*>(pNMHDR);
        selected.push_back(GetTreeCtrl().GetItemText(nm->itemNew.hItem));
    }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CNotesView, CTreeView)
BEGIN_MESSAGE_MAP(CNotesView, CTreeView)
    ON_NOTIFY_REFLECT(TVN_SELCHANGED, OnSelChanged)
END_MESSAGE_MAP()

TEST(CtrlViews, TreeViewsControlIsTheViewAndItsNotificationsComeBackReflected)
{
    CSingleDocTemplate docTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CViewsDoc), RUNTIME_CLASS(CFrameWnd),
                                   RUNTIME_CLASS(CNotesView));
    auto* view = OpenView<CNotesView>(docTemplate);
    ASSERT_NE(view, nullptr);
    CTreeCtrl& tree = view->GetTreeCtrl();
    // The control shares the view's window instead of being a child in it. That is why a tree
    // notification has to be reflected to reach the view's own map.
    EXPECT_EQ(tree.GetSafeHwnd(), view->GetSafeHwnd());
    const HTREEITEM root = tree.InsertItem("Root");
    const HTREEITEM child = tree.InsertItem("Child", root);
    EXPECT_EQ(tree.GetCount(), 2u);
    EXPECT_EQ(tree.GetParentItem(child), root);
    tree.SelectItem(child);
    // Exactly one entry: neither insert may report a selection, and selecting the child reports it
    // once.
    EXPECT_EQ(view->selected, std::vector<CString>{"Child"});
    view->GetDocument()->OnCloseDocument();
}

TEST(CtrlViews, ListViewHandsOutItsListControl)
{
    CSingleDocTemplate docTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CViewsDoc), RUNTIME_CLASS(CFrameWnd),
                                   RUNTIME_CLASS(CListView));
    auto* view = OpenView<CListView>(docTemplate);
    ASSERT_NE(view, nullptr);
    CListCtrl& list = view->GetListCtrl();
    EXPECT_EQ(list.GetSafeHwnd(), view->GetSafeHwnd());
    list.InsertColumn(0, "Name", LVCFMT_LEFT, 100);
    list.InsertItem(0, "first");
    list.InsertItem(1, "second");
    EXPECT_EQ(list.GetItemCount(), 2);
    EXPECT_STREQ(list.GetItemText(1, 0), "second");
    view->GetDocument()->OnCloseDocument();
}

TEST(CtrlViews, EditViewFindsRoundTheEndAndSerializesItsTextRaw)
{
    CSingleDocTemplate docTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CViewsDoc), RUNTIME_CLASS(CFrameWnd),
                                   RUNTIME_CLASS(CEditView));
    auto* view = OpenView<CEditView>(docTemplate);
    ASSERT_NE(view, nullptr);
    // The view's own widget is the text edit, which is the view being the control seen from the Qt
    // side.
    ASSERT_NE(qobject_cast<QPlainTextEdit*>(view->GetWidget()), nullptr);
    view->SetWindowText("alpha beta\nAlpha gamma");
    CEdit& edit = view->GetEditCtrl();
    EXPECT_EQ(edit.GetLineCount(), 2);

    struct Case {
        const char* find;
        BOOL next;
        BOOL matchCase;
        BOOL found;
        int start; // of the selection after the search
    };
    // The order matters, as each search starts from the selection the one before left. "alpha
    // beta" is 10 characters and the line end counts as one position, so the second line starts at
    // 11; from there "alpha" with matching case wraps to 0, and "beta" is found backwards at 6.
    const Case cases[] = {
        {"Alpha", TRUE, TRUE, TRUE, 11},   // the second line's
        {"alpha", TRUE, TRUE, TRUE, 0},    // round the end to the first
        {"alpha", TRUE, FALSE, TRUE, 11},  // any case: the next one
        {"delta", TRUE, FALSE, FALSE, 11}, // none: the selection stays
        {"beta", FALSE, TRUE, TRUE, 6},    // backwards
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.find);
        EXPECT_EQ(view->FindText(c.find, c.next, c.matchCase), c.found);
        int start = -1;
        int end = -1;
        edit.GetSel(start, end);
        EXPECT_EQ(start, c.start);
    }

    CMemFile file;
    {
        // The archive buffers its writes, so it has to go out of scope before the file's length is
        // read.
        CArchive ar(&file, CArchive::store);
        view->SerializeRaw(ar);
    }
    // 10 characters, 2 for the line end and 11 characters make 23, which leaves no room for a
    // length prefix: raw means the text alone.
    EXPECT_EQ(file.GetLength(), 23u) << "the edit control's line ends are CR LF";
    // Emptied first, so that the text compared below can have come only from the file.
    view->SetWindowText("");
    file.SeekToBegin();
    {
        CArchive ar(&file, CArchive::load);
        view->SerializeRaw(ar);
    }
    CString text;
    view->GetWindowText(text);
    EXPECT_STREQ(text, "alpha beta\r\nAlpha gamma");
    view->GetDocument()->OnCloseDocument();
}

// Splitters: a frame of two columns whose right column is a splitter of two rows.
class CPaneView : public CView {
    DECLARE_DYNCREATE(CPaneView)
public:
    // CView leaves OnDraw pure virtual, so the class needs a body to be creatable even though its
    // panes show nothing.
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(CPaneView, CView)

class CSplitFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CSplitFrame)
public:
    CSplitterWnd m_outer;
    CSplitterWnd m_inner;
    BOOL OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) override
    {
        // A splitter must exist before views are created in it. Pane (0, 1) gets no view here, as
        // the inner splitter fills it. The context carries the document, which ties each new view
        // to it.
        if (!m_outer.CreateStatic(this, 1, 2) ||
            !m_outer.CreateView(0, 0, RUNTIME_CLASS(CPaneView), CSize(120, 100), pContext))
            return FALSE;
        // The outer splitter finds its panes by child id, so the inner one has to be its child and
        // carry the id of row 0, column 1.
        if (!m_inner.CreateStatic(&m_outer, 2, 1, WS_CHILD | WS_VISIBLE, m_outer.IdFromRowCol(0, 1)))
            return FALSE;
        return m_inner.CreateView(0, 0, RUNTIME_CLASS(CPaneView), CSize(100, 80), pContext) &&
               m_inner.CreateView(1, 0, RUNTIME_CLASS(CPaneView), CSize(100, 80), pContext);
    }
};
IMPLEMENT_DYNCREATE(CSplitFrame, CFrameWnd)

TEST(Splitter, StaticSplittersNestAndLayOutTheirPanesByRowAndColumn)
{
    CSingleDocTemplate docTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CViewsDoc), RUNTIME_CLASS(CSplitFrame),
                                   RUNTIME_CLASS(CPaneView));
    CDocument* doc = docTemplate.OpenDocumentFile(nullptr);
    ASSERT_NE(doc, nullptr);
    POSITION pos = doc->GetFirstViewPosition();
    // The view sits inside one or two splitters; GetParentFrame climbs past them to the frame.
    auto* frame = dynamic_cast<CSplitFrame*>(doc->GetNextView(pos)->GetParentFrame());
    ASSERT_NE(frame, nullptr);
    frame->GetWidget()->resize(500, 400);
    AfxPumpMessages();

    int views = 0;
    for (pos = doc->GetFirstViewPosition(); pos;) {
        doc->GetNextView(pos);
        ++views;
    }
    // One view on the left and two on the right; the inner splitter fills a pane but is no view of
    // the document.
    EXPECT_EQ(views, 3);
    CWnd* left = frame->m_outer.GetPane(0, 0);
    CWnd* top = frame->m_inner.GetPane(0, 0);
    CWnd* bottom = frame->m_inner.GetPane(1, 0);
    ASSERT_TRUE(left && top && bottom);
    EXPECT_EQ(frame->m_outer.GetPane(0, 1), &frame->m_inner);
    EXPECT_EQ(left->GetParent(), &frame->m_outer);
    EXPECT_EQ(top->GetParent(), &frame->m_inner);
    EXPECT_NE(frame->GetActiveView(), nullptr);

    // The first column keeps its ideal width; the last takes the rest.
    const QWidget* outer = frame->m_outer.GetWidget();
    EXPECT_EQ(left->GetWidget()->geometry(), QRect(0, 0, 120, outer->height()));
    // The bar between panes takes 6 pixels: 120 + 6 = 126 here, and 80 + 6 = 86 for the lower row
    // below.
    EXPECT_EQ(frame->m_inner.GetWidget()->geometry().left(), 126);
    // QRect::right() is the last column inside the rectangle, hence the 1 taken off the width.
    EXPECT_EQ(frame->m_inner.GetWidget()->geometry().right(), outer->width() - 1);
    EXPECT_EQ(top->GetWidget()->height(), 80);
    EXPECT_EQ(bottom->GetWidget()->y(), 86);
    int cur = 0;
    int min = 0;
    frame->m_outer.GetColumnInfo(1, cur, min);
    EXPECT_EQ(cur, outer->width() - 126);

    // SetRowInfo and RecalcLayout move the bar; so does dragging it.
    frame->m_inner.SetRowInfo(0, 150, 10);
    // SetRowInfo just records the wanted height; the panes move when the layout is computed again.
    frame->m_inner.RecalcLayout();
    EXPECT_EQ(top->GetWidget()->height(), 150);
    QWidget* bar = nullptr;
    // The bar has no accessor, so it is found by elimination: of the outer splitter's direct
    // children, it is the one with no permanent window object. The left pane and the inner
    // splitter both have one.
    for (QWidget* c : frame->m_outer.GetWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!CWnd::FromHandlePermanent(CWnd::GetHandleOf(c)))
            bar = c;
    ASSERT_NE(bar, nullptr);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 10), bar->mapToGlobal(QPointF(2, 10)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &press);
    QMouseEvent move(QEvent::MouseMove, QPointF(42, 10), bar->mapToGlobal(QPointF(42, 10)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(42, 10), bar->mapToGlobal(QPointF(42, 10)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &release);
    // The pointer went from x = 2 to x = 42 on the bar, so the column grows by 40, from 120 to
    // 160.
    EXPECT_EQ(left->GetWidget()->width(), 160);
    doc->OnCloseDocument();
}

class CDynamicFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CDynamicFrame)
public:
    CSplitterWnd m_splitter;
    BOOL OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) override
    {
        // At most two rows and two columns, with panes of at least 20 by 20. It starts with a
        // single pane, whose view class comes from the context.
        return m_splitter.Create(this, 2, 2, CSize(20, 20), pContext);
    }
};
IMPLEMENT_DYNCREATE(CDynamicFrame, CFrameWnd)

int ViewCount(CDocument* doc)
{
    int n = 0;
    // GetNextView moves pos on and leaves it null after the last view; a document without views
    // gives 0.
    for (POSITION pos = doc->GetFirstViewPosition(); pos; ++n)
        doc->GetNextView(pos);
    return n;
}

TEST(Splitter, DynamicSplitterMakesAndDeletesPanesOfTheSameViewAndDocument)
{
    CSingleDocTemplate docTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CViewsDoc), RUNTIME_CLASS(CDynamicFrame),
                                   RUNTIME_CLASS(CSquareView));
    CDocument* doc = docTemplate.OpenDocumentFile(nullptr);
    ASSERT_NE(doc, nullptr);
    POSITION pos = doc->GetFirstViewPosition();
    auto* frame = dynamic_cast<CDynamicFrame*>(doc->GetNextView(pos)->GetParentFrame());
    ASSERT_NE(frame, nullptr);
    frame->GetWidget()->resize(500, 400);
    AfxPumpMessages();
    CSplitterWnd& splitter = frame->m_splitter;
    EXPECT_EQ(splitter.GetRowCount(), 1);
    EXPECT_EQ(ViewCount(doc), 1);

    // 5 is below the minimum of 20 given to Create, and the refusal must leave the splitter
    // unsplit for the next call.
    EXPECT_FALSE(splitter.SplitRow(5)) << "less than the smallest row";
    ASSERT_TRUE(splitter.SplitRow(100));
    ASSERT_TRUE(splitter.SplitColumn(150));
    EXPECT_FALSE(splitter.SplitRow(100)) << "at most two rows";
    EXPECT_EQ(splitter.GetRowCount(), 2);
    EXPECT_EQ(splitter.GetColumnCount(), 2);
    // Splitting the row makes 2 views; splitting the column then divides both rows, which makes 4.
    EXPECT_EQ(ViewCount(doc), 4);
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 2; ++c) {
            auto* pane = dynamic_cast<CSquareView*>(splitter.GetPane(r, c));
            ASSERT_NE(pane, nullptr);
            EXPECT_EQ(pane->GetDocument(), doc);
            int mode = 0;
            SIZE total{}, page{}, line{};
            pane->GetDeviceScrollSizes(mode, total, page, line);
            // The size is set in the square view's OnInitialUpdate, so it would still be 0 in a
            // pane that never got that call.
            EXPECT_GT(total.cx, 0) << "the new pane had its initial update";
        }
    }
    EXPECT_EQ(splitter.GetPane(0, 0)->GetWidget()->height(), 100);

    // Remembered by address, to tell a pane that moved from one made anew after the upper row is
    // deleted.
    CWnd* lower = splitter.GetPane(1, 1);
    splitter.DeleteRow(0);
    AfxPumpMessages();
    EXPECT_EQ(splitter.GetRowCount(), 1);
    EXPECT_EQ(splitter.GetPane(0, 1), lower) << "the lower row moved up";
    EXPECT_EQ(splitter.GetPane(1, 1), nullptr);
    // Deleting a row takes both of its views off the document, so 4 become 2.
    EXPECT_EQ(ViewCount(doc), 2);
    doc->OnCloseDocument();
}

} // namespace
