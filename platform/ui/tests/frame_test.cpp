// Frames, documents and views: templates create them, commands route through
// view, document, frame and application, menus update their items, closing a
// modified document asks first; MDI children; control bars; property sheets
// and wizards driven by the modal script.
#include "uitestutil.h"

#include <afx/afxwin.h>
#include <afx/cmodalscript.h>

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QIcon>
#include <QImage>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QAbstractItemView>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// One log for the whole program, written by the handlers of the test document and view. Entries
// stay from one test to the next (opening a document adds "new"), so a test calls Log().clear()
// before the step whose entries it compares.
std::vector<std::string>& Log()
{
    static std::vector<std::string> log;
    return log;
}

// Raised and lowered by CTestDoc's constructor and destructor. The tests compare it with fixed
// numbers (0, 1 or 2), so a document left alive by one test makes the later ones fail as well.
int g_liveDocs = 0;

// The document the templates create through its runtime class, which is why it needs a constructor
// without arguments. Its handler for ID_EDIT_THING shows whether a command sent to the frame gets
// as far as the document.
class CTestDoc : public CDocument {
    DECLARE_DYNCREATE(CTestDoc)
public:
    CTestDoc() { ++g_liveDocs; }
    ~CTestDoc() override { --g_liveDocs; }
    BOOL OnNewDocument() override
    {
        // Logged before the base class runs, so the entry shows that a document was begun as new
        // and not read from a file.
        Log().push_back("new");
        return CDocument::OnNewDocument();
    }

protected:
    afx_msg void OnThing() { Log().push_back("doc thing"); }
    // The item would be greyed if this did not run and no command handler were found either;
    // ID_FILE_HELLO has only a command handler and the test finds it enabled too.
    afx_msg void OnUpdateThing(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CTestDoc, CDocument)

BEGIN_MESSAGE_MAP(CTestDoc, CDocument)
    ON_COMMAND(ID_EDIT_THING, OnThing)
    ON_UPDATE_COMMAND_UI(ID_EDIT_THING, OnUpdateThing)
END_MESSAGE_MAP()

class CTestView : public CView {
    DECLARE_DYNCREATE(CTestView)
public:
    // Counts OnUpdate calls. The base class's OnInitialUpdate makes the first one, so a view that
    // has just been opened stands at 1.
    int updates = 0;
    int initial = 0;
    int m_nActivated = 0;
    int m_nDeactivated = 0;
    // CView leaves OnDraw pure virtual, so even a view that paints nothing has to define it for
    // the class to be created.
    void OnDraw(CDC*) override {}
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override
    {
        // The conditional expression yields the chosen member itself, not a copy, so the increment
        // lands in m_nActivated when bActivate is nonzero and in m_nDeactivated when it is zero.
        ++(bActivate ? m_nActivated : m_nDeactivated);
        CView::OnActivateView(bActivate, pActivateView, pDeactiveView);
    }
    void OnInitialUpdate() override
    {
        ++initial;
        // This call leads to OnUpdate; without it the updates counter would stay one lower than
        // the tests expect.
        CView::OnInitialUpdate();
    }
    void OnUpdate(CView*, LPARAM, CObject*) override { ++updates; }

protected:
    afx_msg void OnHello() { Log().push_back("view hello"); }
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CTestView, CView)

// A scrolling view that fits its frame to its size, as a form does.
class CFittingView : public CScrollView {
    DECLARE_DYNCREATE(CFittingView)
public:
    void OnDraw(CDC*) override {}
    void Fit()
    {
        // The order matters: ResizeParentToFit works from the total size set here. Its FALSE lets
        // the frame grow as well as shrink, so the request is a real one whatever size the frame
        // has.
        SetScrollSizes(MM_TEXT, CSize(300, 200));
        ResizeParentToFit(FALSE);
    }
};

IMPLEMENT_DYNCREATE(CFittingView, CScrollView)

BEGIN_MESSAGE_MAP(CTestView, CView)
    ON_COMMAND(ID_FILE_HELLO, OnHello)
END_MESSAGE_MAP()

QMenu* Popup(CFrameWnd* frame, int index)
{
    // Finds a top-level menu by its place in the menu bar, 0 being the File menu and 1 the Edit
    // menu in these tests. An index past the end gives null, and so does an entry without a
    // submenu; the index must not be negative, as only the upper end is tested.
    const auto actions = frame->GetMainWindow()->menuBar()->actions();
    return index < actions.size() ? actions[index]->menu() : nullptr;
}

QAction* Item(QMenu* menu, UINT id)
{
    // The command id is kept in the action's data. Only the menu's direct items are searched, not
    // its submenus, and null comes back when none carries the id.
    for (QAction* a : menu->actions())
        if (a->data().toUInt() == id)
            return a;
    return nullptr;
}

TEST(DocView, SingleDocumentTemplateRoutesCommandsAndUpdatesMenus)
{
    Log().clear();
    CSingleDocTemplate docTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CFrameWnd),
                                   RUNTIME_CLASS(CTestView));
    // A null name asks for a new, untitled document, which takes the OnNewDocument path; document,
    // frame and view are all made in this one call.
    CDocument* doc = docTemplate.OpenDocumentFile(nullptr);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(Log(), std::vector<std::string>{"new"});
    EXPECT_STREQ(doc->GetTitle(), "Document");
    // GetNextView returns the view at pos and moves pos on, so one call after GetFirstViewPosition
    // gives the first view. The cast holds because this template creates only CTestView.
    POSITION pos = doc->GetFirstViewPosition();
    auto* view = static_cast<CTestView*>(doc->GetNextView(pos));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->initial, 1);
    CFrameWnd* frame = view->GetParentFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetActiveView(), view);
    EXPECT_EQ(frame->GetActiveDocument(), doc);
    EXPECT_EQ(frame->GetMainWindow()->windowTitle(), QString("Layer test - Document"));

    Log().clear();
    // Both commands go to a plain CFrameWnd, which has no handler for either. The view takes the
    // first; it has no entry for the second, which goes on to the document. The high word and the
    // last argument are 0, as for a choice from a menu.
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_FILE_HELLO, 0), 0);
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_EDIT_THING, 0), 0);
    EXPECT_EQ(Log(), (std::vector<std::string>{"view hello", "doc thing"}));

    // The Edit menu: Thing has an update handler that enables it; Other has no handler at all.
    QMenu* edit = Popup(frame, 1);
    ASSERT_NE(edit, nullptr);
    // The update handlers run when the menu is about to show, so emitting the signal brings the
    // items up to date without opening a popup that would wait for input.
    emit edit->aboutToShow();
    EXPECT_TRUE(Item(edit, ID_EDIT_THING)->isEnabled());
    EXPECT_FALSE(Item(edit, ID_VIEW_OTHER)->isEnabled());
    QMenu* file = Popup(frame, 0);
    emit file->aboutToShow();
    EXPECT_TRUE(Item(file, ID_FILE_HELLO)->isEnabled());

    // A chosen menu item sends the command.
    Log().clear();
    Item(file, ID_FILE_HELLO)->trigger();
    EXPECT_EQ(Log(), std::vector<std::string>{"view hello"});

    // Null as the sender means that no view is left out of the update; a view passed here would be
    // skipped.
    doc->UpdateAllViews(nullptr);
    EXPECT_EQ(view->updates, 2); // the initial update and this one

    // Closing a modified document asks; "No" closes without saving.
    doc->SetModifiedFlag();
    CModalScript script;
    // The answer has to be queued before WM_CLOSE is sent, because the question is a modal box and
    // comes up inside that call.
    script.Answer(IDNO);
    frame->SendMessage(WM_CLOSE);
    // Runs what closing may have left in the message queue before the results are checked. From
    // here on doc, view and frame must not be used.
    AfxPumpMessages();
    ASSERT_EQ(script.GetBoxes().size(), 1u);
    EXPECT_EQ(g_liveDocs, 0) << "the document went with its last view";
}

TEST(DocView, SaveAsTakesTheScriptedFile)
{
    CSingleDocTemplate docTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CFrameWnd),
                                   RUNTIME_CLASS(CTestView));
    CDocument* doc = docTemplate.OpenDocumentFile(nullptr);
    ASSERT_NE(doc, nullptr);
    // The variable is tested before it is used because a std::string must not be built from a null
    // pointer; without TMPDIR the file goes to /tmp.
    const std::string path = std::string(getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp") + "/saved.doc";
    {
        // The two choices are used up in order, one for each DoSave: the first save is cancelled
        // and returns FALSE, the second takes the path. Saving with a null name is what brings up
        // the file question.
        CModalScript script;
        script.ChooseFile("");
        script.ChooseFile(path.c_str());
        EXPECT_FALSE(doc->DoSave(nullptr)) << "cancelled";
        EXPECT_TRUE(doc->DoSave(nullptr));
    }
    EXPECT_STREQ(doc->GetPathName(), path.c_str());
    // The title is now the last part of the path, directory removed.
    EXPECT_STREQ(doc->GetTitle(), "saved.doc");
    EXPECT_FALSE(doc->IsModified());
    // Closes the document's frames directly. The document deletes itself on the way, so doc is not
    // valid after this line.
    doc->OnCloseDocument();
    EXPECT_EQ(g_liveDocs, 0);
}

// A document whose Serialize writes part of its data and then fails.
class CFailingDoc : public CDocument {
public:
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            // Something is written before the exception so that a save that wrote straight into
            // the target would already have changed it; an exception alone would not show the
            // difference.
            ar << CString("half written");
            AfxThrowArchiveException(CArchiveException::genericException);
        }
    }
};

TEST(DocView, AFailedSaveLeavesThePreviousFile)
{
    const std::string path = std::string(getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp") + "/kept.doc";
    {
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("previous contents", f);
        std::fclose(f);
    }
    // The document lives on the stack without a template or a view, and OnSaveDocument is called
    // directly, so no file question comes up.
    CFailingDoc doc;
    // A document deletes itself on closing by default, which must not happen to an object on the
    // stack.
    doc.m_bAutoDelete = FALSE;
    CModalScript script;
    script.Answer(IDOK); // the archive error's box
    EXPECT_FALSE(doc.OnSaveDocument(path.c_str()));
    EXPECT_EQ(script.GetBoxes().size(), 1u);
    // The buffer is larger than the 17 characters expected, so extra bytes in the file would show
    // up in the comparison.
    std::string contents(64, '\0');
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    // The argument is evaluated first: fread fills up to 64 bytes, then resize cuts the string to
    // the number read, 17 for the untouched file.
    contents.resize(std::fread(contents.data(), 1, contents.size(), f));
    std::fclose(f);
    EXPECT_EQ(contents, "previous contents");
}

TEST(DocView, CancelOnSaveQuestionKeepsTheFrame)
{
    CSingleDocTemplate docTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CFrameWnd),
                                   RUNTIME_CLASS(CTestView));
    CDocument* doc = docTemplate.OpenDocumentFile(nullptr);
    ASSERT_NE(doc, nullptr);
    POSITION pos = doc->GetFirstViewPosition();
    CFrameWnd* frame = doc->GetNextView(pos)->GetParentFrame();
    // The handle is kept because the frame object deletes itself when its window goes; after the
    // second close only the handle can still be asked about.
    const HWND h = frame->m_hWnd;
    doc->SetModifiedFlag();
    {
        // The script covers only the first close. The second one runs without it and must not ask
        // anything, which is why the modified flag is cleared before it.
        CModalScript script;
        script.Answer(IDCANCEL);
        frame->SendMessage(WM_CLOSE);
    }
    EXPECT_TRUE(::IsWindow(h));
    EXPECT_EQ(g_liveDocs, 1);
    doc->SetModifiedFlag(FALSE);
    frame->SendMessage(WM_CLOSE);
    EXPECT_FALSE(::IsWindow(h));
    EXPECT_EQ(g_liveDocs, 0);
}

// The ICON of a frame's id is its window's icon and, for the first frame
// that has one, the program's: the MDI children show it too. A frame whose
// id names no icon leaves the program's as it was.
TEST(DocView, TheIconOfTheFramesIdIsItsWindowsAndTheProgramsIcon)
{
    // The program's icon belongs to the one QApplication that all tests share, so it is kept here
    // and put back at the end. It is emptied in between because only a program without an icon
    // takes over a frame's.
    const QIcon programBefore = QApplication::windowIcon();
    QApplication::setWindowIcon(QIcon());
    QImage drawn(UI_TEST_SOURCE_DIR "/images/frame16.png");
    ASSERT_FALSE(drawn.isNull());
    // Images of different formats never compare equal, so both the file's image and the icon's are
    // brought to the same format.
    drawn = drawn.convertToFormat(QImage::Format_ARGB32);
    const auto shows = [&](const QIcon& icon) {
        // Asks the icon for a pixmap of the drawn image's size and compares the pixels. The null
        // test comes first, as an empty icon has no image to compare.
        return !icon.isNull() && icon.pixmap(drawn.size()).toImage().convertToFormat(QImage::Format_ARGB32) == drawn;
    };

    // Allocated with new and never deleted here: the frame deletes itself in DestroyWindow.
    auto* plain = new CFrameWnd;
    ASSERT_TRUE(plain->LoadFrame(IDR_MAINFRAME));
    EXPECT_TRUE(QApplication::windowIcon().isNull());
    plain->DestroyWindow();

    auto* mainFrame = new CMDIFrameWnd;
    ASSERT_TRUE(mainFrame->LoadFrame(IDR_ICONFRAME));
    EXPECT_TRUE(shows(mainFrame->GetWidget()->window()->windowIcon()));
    EXPECT_TRUE(shows(QApplication::windowIcon()));
    ScopedMainWnd mainWnd;
    // The template puts its children into the MDI area of the main window, so the frame has to be
    // set before a document is opened.
    mainWnd.Set(mainFrame);
    {
        CMultiDocTemplate docTemplate(IDR_CHILDDOC, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CMDIChildWnd),
                                      RUNTIME_CLASS(CTestView));
        ASSERT_NE(docTemplate.OpenDocumentFile(nullptr), nullptr);
        const QList<QMdiSubWindow*> children = mainFrame->GetMdiArea()->subWindowList();
        ASSERT_EQ(children.size(), 1);
        EXPECT_TRUE(shows(children.front()->windowIcon()));
    }
    // Put back before the frame is destroyed, since the frame deletes itself and must not stay set
    // as the main window.
    mainWnd.Restore();
    mainFrame->DestroyWindow();
    QApplication::setWindowIcon(programBefore);
}

TEST(DocView, MultiDocumentChildrenInTheMdiArea)
{
    auto* mainFrame = new CMDIFrameWnd;
    ASSERT_TRUE(mainFrame->LoadFrame(IDR_MAINFRAME));
    ScopedMainWnd mainWnd;
    mainWnd.Set(mainFrame);
    {
        CMultiDocTemplate docTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CMDIChildWnd),
                                      RUNTIME_CLASS(CTestView));
        // A multiple document template numbers its untitled documents, Document1 and Document2;
        // the single document template above gives plain "Document".
        CDocument* first = docTemplate.OpenDocumentFile(nullptr);
        CDocument* second = docTemplate.OpenDocumentFile(nullptr);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_STREQ(first->GetTitle(), "Document1");
        EXPECT_STREQ(second->GetTitle(), "Document2");
        EXPECT_EQ(mainFrame->GetMdiArea()->subWindowList().size(), 2);
        CMDIChildWnd* active = mainFrame->MDIGetActive();
        ASSERT_NE(active, nullptr);
        EXPECT_TRUE(active->IsKindOf(RUNTIME_CLASS(CMDIChildWnd)));
        EXPECT_EQ(active->GetMDIFrame(), mainFrame);
        // A command to the main frame reaches the active child's view.
        Log().clear();
        mainFrame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_FILE_HELLO, 0), 0);
        EXPECT_EQ(Log(), std::vector<std::string>{"view hello"});
        EXPECT_EQ(g_liveDocs, 2);

        // Switching between the children tells both views, once each way.
        const auto viewOf = [](CDocument* doc) {
            POSITION pos = doc->GetFirstViewPosition();
            return static_cast<CTestView*>(doc->GetNextView(pos));
        };
        CTestView* firstView = viewOf(first);
        CTestView* secondView = viewOf(second);
        // Opening the two documents has already activated and deactivated views, so the checks
        // compare with the counts read here. If the first view stands at 1, one switch must bring
        // it to exactly 2.
        const int firstActivated = firstView->m_nActivated;
        const int secondDeactivated = secondView->m_nDeactivated;
        mainFrame->MDIActivate(firstView->GetParentFrame());
        // Lets events queued by the switch arrive before the counters are read; a notice sent
        // twice would show up here too.
        QApplication::processEvents();
        EXPECT_EQ(firstView->m_nActivated, firstActivated + 1);
        EXPECT_EQ(secondView->m_nDeactivated, secondDeactivated + 1);
        mainFrame->MDIActivate(firstView->GetParentFrame());
        QApplication::processEvents();
        EXPECT_EQ(firstView->m_nActivated, firstActivated + 1) << "the same child again is no switch";
        const int firstDeactivated = firstView->m_nDeactivated;
        mainFrame->MDIActivate(secondView->GetParentFrame());
        QApplication::processEvents();
        EXPECT_EQ(firstView->m_nDeactivated, firstDeactivated + 1);
    } // the template closes its documents and their frames
    EXPECT_EQ(g_liveDocs, 0);
    // The documents are gone at once, but the area may drop its subwindows only when events run,
    // so the list is checked first and pumped only if it is not yet empty.
    EXPECT_TRUE(mainFrame->GetMdiArea()->subWindowList().isEmpty() ||
                PumpUntil([&] { return mainFrame->GetMdiArea()->subWindowList().isEmpty(); }));
    mainWnd.Restore();
    mainFrame->DestroyWindow(); // deletes itself
}

// Children keep the area's maximised state: a view that fits its frame to
// its size (a form) while the children are maximised leaves its frame as it
// is, and when it closes the child shown next is maximised still.
TEST(DocView, MaximisedChildrenStayMaximisedWhenAFittingViewComesAndGoes)
{
    auto* mainFrame = new CMDIFrameWnd;
    ASSERT_TRUE(mainFrame->LoadFrame(IDR_MAINFRAME));
    mainFrame->ShowWindow(SW_SHOW);
    ScopedMainWnd mainWnd;
    mainWnd.Set(mainFrame);
    {
        CMultiDocTemplate docTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CMDIChildWnd),
                                      RUNTIME_CLASS(CTestView));
        // Differs from docTemplate only in the view class, so whatever happens to the third child
        // comes from the fitting view.
        CMultiDocTemplate fitTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CMDIChildWnd),
                                      RUNTIME_CLASS(CFittingView));
        // Returns the base class because the two templates create different views; the cast to
        // CFittingView is made only for the document that fitTemplate opened.
        const auto viewOf = [](CDocument* doc) {
            POSITION pos = doc->GetFirstViewPosition();
            return doc->GetNextView(pos);
        };
        const auto frameOf = [&viewOf](CDocument* doc) {
            return static_cast<CMDIChildWnd*>(viewOf(doc)->GetParentFrame());
        };
        docTemplate.OpenDocumentFile(nullptr);
        CDocument* second = docTemplate.OpenDocumentFile(nullptr);
        ASSERT_NE(second, nullptr);
        // Maximised before the third child exists, so that child has to take the state over from
        // the area when it opens.
        frameOf(second)->MDIMaximize();
        QApplication::processEvents();
        ASSERT_TRUE(frameOf(second)->IsZoomed());
        CDocument* fitted = fitTemplate.OpenDocumentFile(nullptr);
        ASSERT_NE(fitted, nullptr);
        QApplication::processEvents();
        // Asks for a frame around 300 by 200, which would take a child out of the maximised state
        // if it were carried out.
        static_cast<CFittingView*>(viewOf(fitted))->Fit();
        QApplication::processEvents();
        EXPECT_TRUE(frameOf(fitted)->IsZoomed()) << "the fitting view's frame";
        frameOf(fitted)->SendMessage(WM_CLOSE);
        // Three children were open, so two are left once the closed one is out of the list; only
        // then does MDIGetActive tell which child came next.
        PumpUntil([&] { return mainFrame->GetMdiArea()->subWindowList().size() == 2; });
        CMDIChildWnd* active = mainFrame->MDIGetActive();
        ASSERT_NE(active, nullptr);
        EXPECT_TRUE(active->IsZoomed()) << "the child shown next";
    }
    mainWnd.Restore();
    mainFrame->DestroyWindow();
}

// A document that reads nothing, and a template that claims the names
// beginning with its prefix.
class CNamedDoc : public CDocument {
    DECLARE_DYNCREATE(CNamedDoc)
public:
    // Succeeds without touching the disk, so names such as "b1" need no file behind them.
    BOOL OnOpenDocument(LPCTSTR) override { return TRUE; }
};

IMPLEMENT_DYNCREATE(CNamedDoc, CDocument)

class CPrefixTemplate : public CMultiDocTemplate {
public:
    // Both test templates share resource, document, frame and view classes; the prefix is all that
    // tells them apart.
    explicit CPrefixTemplate(const char* pszPrefix)
        : CMultiDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CNamedDoc), RUNTIME_CLASS(CMDIChildWnd),
                            RUNTIME_CLASS(CTestView)),
          m_strPrefix(pszPrefix)
    {}
    Confidence MatchDocType(LPCTSTR lpszPathName, CDocument*& rpDocMatch) override
    {
        // The base class is asked first because it finds a document already open under the name
        // and sets rpDocMatch; that answer must win over the prefix.
        const Confidence standard = CMultiDocTemplate::MatchDocType(lpszPathName, rpDocMatch);
        // Find returns 0 only when the name begins with the prefix. For the prefix "a", "b1" gives
        // -1 and keeps the standard answer, yesAttemptForeign, while "a1" gives 0 and becomes
        // yesAttemptNative.
        return standard != yesAlreadyOpen && CString(lpszPathName).Find(m_strPrefix) == 0 ? yesAttemptNative : standard;
    }
    CString m_strPrefix;
};

TEST(DocView, TheApplicationOpensANameWithTheMostConfidentTemplate)
{
    auto* mainFrame = new CMDIFrameWnd;
    ASSERT_TRUE(mainFrame->LoadFrame(IDR_MAINFRAME));
    mainFrame->ShowWindow(SW_SHOWNORMAL);
    ScopedMainWnd mainWnd;
    mainWnd.Set(mainFrame);
    {
        CWinApp app;
        // Made with new because the application owns its templates once they are added and deletes
        // them itself.
        auto* first = new CPrefixTemplate("a");
        auto* second = new CPrefixTemplate("b");
        app.AddDocTemplate(first);
        app.AddDocTemplate(second);
        CDocument* match = nullptr;
        EXPECT_EQ(first->MatchDocType("b1", match), CDocTemplate::yesAttemptForeign);
        EXPECT_EQ(match, nullptr);
        // The first template answers yesAttemptForeign and the second yesAttemptNative, so the
        // second opens it although it was added later.
        CDocument* b1 = app.OpenDocumentFile("b1");
        ASSERT_NE(b1, nullptr);
        EXPECT_EQ(b1->GetDocTemplate(), second);
        CDocument* a1 = app.OpenDocumentFile("a1");
        ASSERT_NE(a1, nullptr);
        EXPECT_EQ(a1->GetDocTemplate(), first);
        // Nobody claims it: the first template opens it.
        CDocument* c1 = app.OpenDocumentFile("c1");
        ASSERT_NE(c1, nullptr);
        EXPECT_EQ(c1->GetDocTemplate(), first);
        EXPECT_EQ(mainFrame->GetMdiArea()->subWindowList().size(), 3);
        // A new child takes three quarters of the area.
        const QSize room = mainFrame->GetMdiArea()->viewport()->size();
        // The list is in order of creation, so the last entry is the child of "c1". The product is
        // taken before the division: 801 wide gives 2403 / 4 = 600, while 3 / 4 on its own would
        // be 0.
        EXPECT_EQ(mainFrame->GetMdiArea()->subWindowList().back()->size(),
                  QSize(room.width() * 3 / 4, room.height() * 3 / 4));
        // An open name: its window comes to the front, no new one opens.
        EXPECT_EQ(second->MatchDocType("b1", match), CDocTemplate::yesAlreadyOpen);
        EXPECT_EQ(match, b1);
        EXPECT_EQ(app.OpenDocumentFile("b1"), b1);
        EXPECT_EQ(mainFrame->GetMdiArea()->subWindowList().size(), 3);
        POSITION pos = b1->GetFirstViewPosition();
        EXPECT_EQ(mainFrame->MDIGetActive(), b1->GetNextView(pos)->GetParentFrame());
    } // the application deletes its templates, which close their documents
    PumpUntil([&] { return mainFrame->GetMdiArea()->subWindowList().isEmpty(); });
    mainWnd.Restore();
    mainFrame->DestroyWindow();
}

// A frame that records what dialog bars send it: a button's command in hellos and the row of an
// activated list item in m_nActivated.
class CBarFrame : public CFrameWnd {
public:
    int hellos = 0;
    // -1 is no valid row, so a notice that never came cannot be mistaken for one about row 0.
    int m_nActivated = -1;

protected:
    afx_msg void OnHello() { ++hellos; }
    afx_msg void OnListActivate(NMHDR* pNMHDR, LRESULT* pResult)
    {
        // The notice's header is the first member of NMITEMACTIVATE, so the pointer to the header
        // is also the pointer to the whole structure. The cast is right only because the message
        // map ties this handler to LVN_ITEMACTIVATE.
        m_nActivated = reinterpret_cast<NMITEMACTIVATE*>(pNMHDR)->iItem;
        *pResult = 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBarFrame, CFrameWnd)
    ON_COMMAND(ID_FILE_HELLO, OnHello)
    ON_NOTIFY(LVN_ITEMACTIVATE, IDC_BAR_LIST, OnListActivate)
END_MESSAGE_MAP()

TEST(ControlBars, DialogBarDocksAndSendsCommandsToTheFrame)
{
    auto* frame = new CBarFrame;
    ASSERT_TRUE(frame->Create(nullptr, "bars"));
    frame->EnableDocking(CBRS_ALIGN_ANY);
    // The bar is on the stack and the frame on the heap; the frame is destroyed at the end of the
    // test while the bar still exists.
    CDialogBar bar;
    ASSERT_TRUE(bar.Create(frame, IDD_BAR, CBRS_TOP, AFX_IDW_CONTROLBAR_FIRST + 5));
    bar.EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
    // The bar was created for the top, so finding it at the bottom shows that this call moved it.
    // Bottom is one of the two sides the bar allows.
    frame->DockControlBar(&bar, AFX_IDW_DOCKBAR_BOTTOM);
    EXPECT_EQ(frame->GetMainWindow()->dockWidgetArea(bar.GetDockWidget()), Qt::BottomDockWidgetArea);
    EXPECT_FALSE(bar.IsFloating());
    EXPECT_EQ(frame->GetControlBar(AFX_IDW_CONTROLBAR_FIRST + 5), &bar);
    CWnd* button = bar.GetContent()->GetDlgItem(ID_FILE_HELLO);
    ASSERT_NE(button, nullptr);
    static_cast<CButton*>(button)->Click();
    EXPECT_EQ(frame->hellos, 1);
    frame->ShowControlBar(&bar, FALSE, FALSE);
    // isVisibleTo tells whether the dock would show along with the main window, so the answer does
    // not depend on the frame being on screen; isVisible would be false for any bar of a hidden
    // frame.
    EXPECT_FALSE(bar.GetDockWidget()->isVisibleTo(frame->GetMainWindow()));
    frame->DestroyWindow();
}

// A list of a dialog bar tells the frame when a row is activated (Enter here).
TEST(ControlBars, DialogBarListNoticesReachTheFrame)
{
    auto* frame = new CBarFrame;
    ASSERT_TRUE(frame->Create(nullptr, "bars"));
    frame->EnableDocking(CBRS_ALIGN_ANY);
    CDialogBar bar;
    ASSERT_TRUE(bar.Create(frame, IDD_BAR_LIST, CBRS_LEFT, AFX_IDW_CONTROLBAR_FIRST + 7));
    frame->DockControlBar(&bar, AFX_IDW_DOCKBAR_LEFT);
    auto* list = static_cast<CListCtrl*>(bar.GetContent()->GetDlgItem(IDC_BAR_LIST));
    ASSERT_NE(list, nullptr);
    list->InsertColumn(0, "Name", LVCFMT_LEFT, 100);
    list->InsertItem(0, "first");
    list->InsertItem(1, "second");
    // The second argument gives the new state and the third the bits that may change; here both
    // name selection and focus.
    list->SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    auto* view = qobject_cast<QAbstractItemView*>(list->GetWidget());
    ASSERT_NE(view, nullptr);
    // The key press goes straight to the Qt view, which acts on its current index, so that is set
    // to row 1 as well.
    view->setCurrentIndex(view->model()->index(1, 0));
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(frame->m_nActivated, 1);
    frame->DestroyWindow();
}

// The first page, with a text field and counters for the tests. refuseNext lets a script step hold
// the wizard on this page.
class CPageOne : public CPropertyPage {
public:
    CPageOne() : CPropertyPage(IDD_PAGE_ONE) {}
    CString m_name = "start";
    int applied = 0;
    bool refuseNext = false;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        // The same two lines load the field and save it, depending on the direction of the
        // exchange. The length check has to follow the exchange of its own field, as it refers to
        // the control handled last.
        DDX_Text(pDX, IDC_NAME, m_name);
        DDV_MaxChars(pDX, m_name, 20);
    }
    BOOL OnApply() override
    {
        ++applied;
        return CPropertyPage::OnApply();
    }
    // -1 keeps the wizard on the page; 0 lets it go on to the next one.
    LRESULT OnWizardNext() override { return refuseNext ? -1 : 0; }
};

class CPageTwo : public CPropertyPage {
public:
    CPageTwo() : CPropertyPage(IDD_PAGE_TWO) {}
    // An int and not a bool, because DDX_Check exchanges the button's state as a BST_ value.
    int m_enabled = BST_UNCHECKED;
    int activations = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Check(pDX, IDC_ENABLED, m_enabled); }
    BOOL OnSetActive() override
    {
        // Counted on each activation, so coming back to the page counts again.
        ++activations;
        return CPropertyPage::OnSetActive();
    }
};

TEST(PropertySheet, PagesOnTabsSaveOnOk)
{
    // The pages are declared before the sheet and so outlive it; their members can still be read
    // after the dialog has closed.
    CPageOne one;
    CPageTwo two;
    CPropertySheet sheet("Options");
    sheet.AddPage(&one);
    sheet.AddPage(&two);
    CModalScript script;
    // The whole script is laid down before DoModal, which returns only when the sheet closes. Text
    // goes in on page one, the second tab is chosen, its box is checked and OK is pressed there.
    script.NextDialog()
        .SetText(IDC_NAME, "Grace")
        .Do([](CWnd& w) { EXPECT_TRUE(static_cast<CPropertySheet&>(w).SetActivePage(1)); })
        .Check(IDC_ENABLED)
        .Press(IDOK);
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_STREQ(one.m_name, "Grace");
    EXPECT_EQ(two.m_enabled, BST_CHECKED);
    EXPECT_EQ(two.activations, 1);
    // OK was pressed while page two was active, yet page one is applied too, and just once.
    EXPECT_EQ(one.applied, 1);
    ASSERT_EQ(script.GetDialogs().size(), 1u);
    EXPECT_STREQ(script.GetDialogs()[0].caption, "Options");
    // Closing the sheet destroys the page's window but not the page object.
    EXPECT_EQ(one.GetSafeHwnd(), nullptr);
}

TEST(PropertySheet, AChildSheetHasNoButtonsAndFollowsItsHolder)
{
    CWnd holder;
    ASSERT_TRUE(holder.CreateEx(0, nullptr, "holder", WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 480), nullptr, 0));
    holder.ShowWindow(SW_SHOW);
    CPageOne one;
    CPageTwo two;
    {
        // The inner scope ends the sheet before the pages and the holder, so the check after it
        // finds the pages without windows.
        CPropertySheet sheet("Options", &holder);
        sheet.AddPage(&one);
        sheet.AddPage(&two);
        ASSERT_TRUE(sheet.Create(&holder, WS_CHILD | WS_VISIBLE));
        EXPECT_EQ(sheet.GetParent(), &holder);
        for (const int id : {IDOK, IDCANCEL, ID_APPLY_NOW})
            EXPECT_EQ(sheet.GetDlgItem(id), nullptr) << id;
        sheet.MoveWindow(10, 10, 600, 400);
        // Lets the layout settle before the page is measured.
        QApplication::processEvents();
        CRect page;
        one.GetWindowRect(&page);
        CRect whole;
        sheet.GetWindowRect(&whole);
        EXPECT_EQ(whole.Width(), 600);
        // The page takes the sheet's width less the frame of its stack, and
        // shrinks with the sheet below its template's size.
        EXPECT_GT(page.Width(), 560);
        sheet.MoveWindow(10, 10, 200, 150);
        QApplication::processEvents();
        one.GetWindowRect(&page);
        EXPECT_LE(page.Width(), 200);
        EXPECT_TRUE(sheet.SetActivePage(1));
        // Page two is activated for the first time here; creating the sheet did not activate it.
        EXPECT_EQ(two.activations, 1);
    }
    EXPECT_EQ(one.GetSafeHwnd(), nullptr);
    holder.DestroyWindow();
}

TEST(PropertySheet, CancelKeepsTheMembers)
{
    CPageOne one;
    CPropertySheet sheet("Options");
    sheet.AddPage(&one);
    CModalScript script;
    script.NextDialog().SetText(IDC_NAME, "changed").Press(IDCANCEL);
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    // The typed text reached the control only: Cancel saves nothing back and calls no OnApply, so
    // the member keeps its first value.
    EXPECT_STREQ(one.m_name, "start");
    EXPECT_EQ(one.applied, 0);
}

TEST(PropertySheet, WizardNextBackAndFinish)
{
    CPageOne one;
    CPageTwo two;
    CPropertySheet wizard("Wizard");
    wizard.AddPage(&one);
    wizard.AddPage(&two);
    // Set before DoModal, so the sheet comes up with Back, Next and Finish.
    wizard.SetWizardMode();
    CModalScript script;
    // -1 is no page index, so a script step that never ran fails its check.
    int afterRefusal = -1;
    int afterNext = -1;
    int afterBack = -1;
    // The active index goes 0 (Next refused), 1 (Next), 0 (Back), 1 (Next), then Finish. The steps
    // run inside DoModal, so the locals they capture by reference are still alive.
    script.NextDialog()
        .Do([&](CWnd&) { one.refuseNext = true; })
        .Press(ID_WIZNEXT)
        .Do([&](CWnd& w) { afterRefusal = static_cast<CPropertySheet&>(w).GetActiveIndex(); })
        .Do([&](CWnd&) { one.refuseNext = false; })
        .SetText(IDC_NAME, "Linus")
        .Press(ID_WIZNEXT)
        .Do([&](CWnd& w) { afterNext = static_cast<CPropertySheet&>(w).GetActiveIndex(); })
        .Press(ID_WIZBACK)
        .Do([&](CWnd& w) { afterBack = static_cast<CPropertySheet&>(w).GetActiveIndex(); })
        .Press(ID_WIZNEXT)
        .Check(IDC_ENABLED)
        .Press(ID_WIZFINISH);
    // A finished wizard returns the id of its Finish button, not IDOK.
    EXPECT_EQ(wizard.DoModal(), ID_WIZFINISH);
    EXPECT_EQ(afterRefusal, 0);
    EXPECT_EQ(afterNext, 1);
    EXPECT_EQ(afterBack, 0);
    // The text was typed before the first Next that succeeded and has survived going back and on
    // again.
    EXPECT_STREQ(one.m_name, "Linus");
    EXPECT_EQ(two.m_enabled, BST_CHECKED);
}

// A wizard driven by the keyboard: each page that comes up has the focus in
// its first control, and Enter in it presses Next, then Finish on the last
// page (the page leaves Enter to the sheet around it).
TEST(PropertySheet, WizardGoesOnWithEnter)
{
    CPageOne one;
    CPageTwo two;
    CPropertySheet wizard("Wizard");
    wizard.AddPage(&one);
    wizard.AddPage(&two);
    wizard.SetWizardMode();
    // The window's focus child: offscreen, no window is the active one.
    const auto pressEnter = [](CWnd& w) {
        QWidget* focus = w.GetWidget()->focusWidget();
        // A failed ASSERT leaves only this lambda, not the test, and needs a function that returns
        // void.
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, Qt::Key_Return);
    };
    int afterEnter = -1;
    bool focusInPageTwo = false;
    CModalScript script;
    script.NextDialog()
        .SetText(IDC_NAME, "Ada")
        .Do(pressEnter)
        .Do([&](CWnd& w) {
            afterEnter = static_cast<CPropertySheet&>(w).GetActiveIndex();
            // The window of page two is tested for null first. Being its ancestor means the focus
            // has moved into the new page and was not left on a button of the sheet.
            focusInPageTwo = two.GetWidget() != nullptr && two.GetWidget()->isAncestorOf(w.GetWidget()->focusWidget());
        })
        .Do(pressEnter);
    // No step presses Finish, so the second Enter alone has to end the dialog with this result.
    EXPECT_EQ(wizard.DoModal(), ID_WIZFINISH);
    EXPECT_EQ(afterEnter, 1);
    EXPECT_TRUE(focusInPageTwo);
    EXPECT_STREQ(one.m_name, "Ada");
}

} // namespace
