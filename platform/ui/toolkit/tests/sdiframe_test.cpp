// The frame that switches its one view by document template: the document
// stays, the old view goes (its dialog data saved), the new one is active
// with its template's menu, help id and title.
#include "kittestids.h"
#include "kittestutil.h"

#include <afx/afxwin.h>
#include <afx/cformview.h>
#include <toolkit/csdiframewnd.h>

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

int g_liveDocs = 0;
int g_liveViews = 0;
std::vector<std::string> g_log;

class CSwitchDoc : public CDocument {
    DECLARE_DYNCREATE(CSwitchDoc)
public:
    CSwitchDoc() { ++g_liveDocs; }
    ~CSwitchDoc() override { --g_liveDocs; }
};
IMPLEMENT_DYNCREATE(CSwitchDoc, CDocument)

// Counts itself and logs its first updates by name.
template <const char* Name> class CCountedView : public CView {
public:
    CCountedView() { ++g_liveViews; }
    ~CCountedView() override { --g_liveViews; }
    void OnDraw(CDC*) override {}
    void OnInitialUpdate() override { g_log.push_back(std::string("initial ") + Name); }
};

constexpr char kIdle[] = "idle";
constexpr char kSecond[] = "second";
constexpr char kNoMenu[] = "nomenu";
constexpr char kStray[] = "stray";
constexpr char kUntitled[] = "untitled";

class CIdleView : public CCountedView<kIdle> {
    DECLARE_DYNCREATE(CIdleView)
};
IMPLEMENT_DYNCREATE(CIdleView, CView)

class CSecondView : public CCountedView<kSecond> {
    DECLARE_DYNCREATE(CSecondView)
};
IMPLEMENT_DYNCREATE(CSecondView, CView)

class CNoMenuView : public CCountedView<kNoMenu> {
    DECLARE_DYNCREATE(CNoMenuView)
};
IMPLEMENT_DYNCREATE(CNoMenuView, CView)

// Its template has neither texts nor a menu.
class CUntitledView : public CCountedView<kUntitled> {
    DECLARE_DYNCREATE(CUntitledView)
};
IMPLEMENT_DYNCREATE(CUntitledView, CView)

// A view class no template shows.
class CStrayView : public CCountedView<kStray> {
    DECLARE_DYNCREATE(CStrayView)
};
IMPLEMENT_DYNCREATE(CStrayView, CView)

CString g_savedNumber;

// A form whose number reaches its member only through UpdateData(TRUE).
class CNumberForm : public CFormView {
    DECLARE_DYNCREATE(CNumberForm)
public:
    CNumberForm() : CFormView(IDD_NUMBER_FORM) { ++g_liveViews; }
    ~CNumberForm() override
    {
        --g_liveViews;
        g_savedNumber = m_number;
    }
    void OnInitialUpdate() override
    {
        g_log.push_back("initial form");
        CFormView::OnInitialUpdate();
    }
    CString m_number;

protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, IDC_NUMBER, m_number); }
};
IMPLEMENT_DYNCREATE(CNumberForm, CFormView)

// A form on a template that does not exist: its window cannot be made.
class CBrokenForm : public CFormView {
    DECLARE_DYNCREATE(CBrokenForm)
public:
    CBrokenForm() : CFormView(9999) {}
    // A view made by the frame deletes itself with its window; this one never
    // gets a window, so it goes here.
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID, void* pContext) override
    {
        if (CFormView::Create(lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID, pContext))
            return TRUE;
        if (!GetSafeHwnd())
            delete this;
        return FALSE;
    }
};
IMPLEMENT_DYNCREATE(CBrokenForm, CFormView)

class CSwitchFrame : public CSDIFrameWnd {
    DECLARE_DYNCREATE(CSwitchFrame)
protected:
    BOOL OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) override
    {
        return SwitchView(RUNTIME_CLASS(CIdleView), pContext) != nullptr;
    }
    void OnViewSwitched(CView* pView) override
    {
        g_log.push_back(std::string("switched to ") + pView->GetRuntimeClass()->m_lpszClassName);
    }
};
IMPLEMENT_DYNCREATE(CSwitchFrame, CSDIFrameWnd)

QStringList MenuTitles(CFrameWnd* frame)
{
    QStringList titles;
    for (QAction* a : frame->GetMainWindow()->menuBar()->actions())
        titles << a->text();
    return titles;
}

QStringList FirstPopupItems(CFrameWnd* frame)
{
    QStringList items;
    const auto actions = frame->GetMainWindow()->menuBar()->actions();
    if (!actions.isEmpty() && actions[0]->menu())
        for (QAction* a : actions[0]->menu()->actions())
            items << a->text();
    return items;
}

TEST(SDIFrame, SwitchesItsViewByTemplateAndKeepsTheDocument)
{
    g_log.clear();
    {
        CWinApp app;
        auto* idle = new CSingleDocTemplate(IDR_IDLE, RUNTIME_CLASS(CSwitchDoc), RUNTIME_CLASS(CSwitchFrame),
                                            RUNTIME_CLASS(CIdleView));
        app.AddDocTemplate(idle);
        app.AddDocTemplate(new CSingleDocTemplate(IDR_FIRST, RUNTIME_CLASS(CSwitchDoc), RUNTIME_CLASS(CSwitchFrame),
                                                  RUNTIME_CLASS(CNumberForm)));
        app.AddDocTemplate(new CSingleDocTemplate(IDR_SECOND, RUNTIME_CLASS(CSwitchDoc), RUNTIME_CLASS(CSwitchFrame),
                                                  RUNTIME_CLASS(CSecondView)));
        app.AddDocTemplate(new CSingleDocTemplate(IDR_NOMENU, RUNTIME_CLASS(CSwitchDoc), RUNTIME_CLASS(CSwitchFrame),
                                                  RUNTIME_CLASS(CNoMenuView)));
        app.AddDocTemplate(new CSingleDocTemplate(IDR_SECOND, RUNTIME_CLASS(CSwitchDoc), RUNTIME_CLASS(CSwitchFrame),
                                                  RUNTIME_CLASS(CBrokenForm)));
        app.AddDocTemplate(new CSingleDocTemplate(IDR_UNTITLED, RUNTIME_CLASS(CSwitchDoc), RUNTIME_CLASS(CSwitchFrame),
                                                  RUNTIME_CLASS(CUntitledView)));

        CDocument* doc = idle->OpenDocumentFile(nullptr);
        ASSERT_NE(doc, nullptr);
        auto* frame = dynamic_cast<CSwitchFrame*>(app.m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(frame->IsViewActive(RUNTIME_CLASS(CIdleView)));
        EXPECT_EQ(g_log, (std::vector<std::string>{"switched to CIdleView", "initial idle"}));
        EXPECT_EQ(MenuTitles(frame), QStringList{"&File"});
        EXPECT_EQ(g_liveViews, 1);

        // To the form: the idle view goes, the document stays, the form gets
        // its first update here and the frame the form template's menu,
        // help id and title.
        g_log.clear();
        CView* form = frame->SwitchView(RUNTIME_CLASS(CNumberForm));
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(frame->GetActiveView(), form);
        EXPECT_TRUE(frame->IsViewActive(RUNTIME_CLASS(CNumberForm)));
        EXPECT_FALSE(frame->IsViewActive(RUNTIME_CLASS(CFormView))) << "exactly the class, not a base";
        EXPECT_EQ(form->GetDocument(), doc);
        EXPECT_EQ(frame->GetActiveDocument(), doc);
        EXPECT_EQ(g_liveDocs, 1);
        AfxPumpMessages();
        EXPECT_EQ(g_liveViews, 1) << "the old view and the placeholder are gone";
        EXPECT_EQ(g_log, (std::vector<std::string>{"initial form", "switched to CNumberForm"}));
        EXPECT_EQ(MenuTitles(frame), (QStringList{"&File", "&View"}));
        EXPECT_EQ(FirstPopupItems(frame), QStringList{"&First thing"});
        EXPECT_EQ(frame->m_nIDHelp, static_cast<UINT>(IDR_FIRST));
        EXPECT_TRUE(frame->GetMainWindow()->windowTitle().startsWith("First title"))
            << frame->GetMainWindow()->windowTitle().toStdString();
        EXPECT_EQ(frame->GetMainWindow()->centralWidget(), form->GetWidget());
        frame->GetMainWindow()->resize(420, 200);
        GrabForLooking(frame->GetMainWindow(), "sdiframe-form");

        // The form's typed number is saved into its member before it goes.
        form->GetDlgItem(IDC_NUMBER)->SetWindowText("42");
        g_savedNumber.Empty();
        CView* second = frame->SwitchView(RUNTIME_CLASS(CSecondView));
        ASSERT_NE(second, nullptr);
        AfxPumpMessages();
        EXPECT_STREQ(g_savedNumber, "42");
        EXPECT_EQ(MenuTitles(frame), QStringList{"&Second"});
        EXPECT_EQ(second->GetDocument(), doc);
        EXPECT_EQ(g_liveViews, 1);

        // A template without a menu of its own shows the frame's.
        ASSERT_NE(frame->SwitchView(RUNTIME_CLASS(CNoMenuView)), nullptr);
        EXPECT_EQ(MenuTitles(frame), QStringList{"&File"});
        EXPECT_EQ(FirstPopupItems(frame), QStringList{"&Idle thing"});
        EXPECT_EQ(frame->m_nIDHelp, static_cast<UINT>(IDR_NOMENU));

        // A template that names no title leaves the frame's.
        g_log.clear();
        ASSERT_NE(frame->SwitchView(RUNTIME_CLASS(CUntitledView)), nullptr);
        EXPECT_TRUE(frame->GetMainWindow()->windowTitle().startsWith("No menu title"))
            << frame->GetMainWindow()->windowTitle().toStdString();
        EXPECT_EQ(g_log, (std::vector<std::string>{"initial untitled", "switched to CUntitledView"}));

        // No template shows this class: nothing changes.
        CView* before = frame->GetActiveView();
        EXPECT_EQ(frame->SwitchView(RUNTIME_CLASS(CStrayView)), nullptr);
        EXPECT_EQ(frame->GetActiveView(), before);
        AfxPumpMessages();
        EXPECT_EQ(g_liveViews, 1);

        // A view that cannot be made: the old one is gone, the placeholder
        // keeps the document, and a later switch works.
        EXPECT_EQ(frame->SwitchView(RUNTIME_CLASS(CBrokenForm)), nullptr);
        AfxPumpMessages();
        EXPECT_EQ(g_liveDocs, 1) << "the document stays";
        EXPECT_TRUE(frame->IsViewActive(RUNTIME_CLASS(CDummyView)));
        EXPECT_EQ(frame->GetActiveDocument(), doc);

        // Back to the idle view, from the placeholder too.
        ASSERT_NE(frame->SwitchView(RUNTIME_CLASS(CIdleView)), nullptr);
        EXPECT_TRUE(frame->IsViewActive(RUNTIME_CLASS(CIdleView)));
        EXPECT_EQ(g_liveDocs, 1);

        frame->SendMessage(WM_CLOSE);
        AfxPumpMessages();
        EXPECT_EQ(g_liveDocs, 0) << "the document goes with the frame";
        EXPECT_EQ(g_liveViews, 0);
    }
}

} // namespace
