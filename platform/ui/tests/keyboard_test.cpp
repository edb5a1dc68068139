// Keys and commands: each typed character reaches a window as the code of its
// own key, so it is typed whole past a frame's accelerators; the windows
// under a modal box take no commands; an MDI child's menu replaces the
// frame's while the child is active.
#include "uitestutil.h"

#include <afx/afxwin.h>
#include <afx/cmodalscript.h>
#include <afx/crichedit.h>

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

std::string EveryPrintableCharacter()
{
    std::string text;
    for (char c = ' '; c <= '~'; ++c)
        text += c;
    return text;
}

// A frame that counts the commands it takes (from menus and accelerators:
// no control's notifications).
class CCountingFrame : public CFrameWnd {
public:
    std::vector<UINT> m_commands;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (lParam == 0)
            m_commands.push_back(LOWORD(wParam));
        return CFrameWnd::OnCommand(wParam, lParam);
    }
};

void ShowActive(CWnd& wnd)
{
    QWidget* w = wnd.GetWidget();
    w->show();
    w->activateWindow();
    ASSERT_TRUE(PumpUntil([w] { return QApplication::activeWindow() == w; }));
}

// A window that records the key codes it is sent.
class CKeyRecorder : public CWnd {
public:
    std::vector<UINT> m_keys;

protected:
    afx_msg void OnKeyDown(UINT nChar, UINT, UINT) { m_keys.push_back(nChar); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CKeyRecorder, CWnd)
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

TEST(Keys, ACharactersKeyDownCarriesTheCodeOfItsKey)
{
    struct Case {
        char ch;
        UINT vk;
    };
    const Case cases[] = {
        {'a', 'A'},   {'Z', 'Z'},  {'7', '7'},  {' ', VK_SPACE}, {'.', 0xBE},  {'>', 0xBE}, {'-', 0xBD}, {'_', 0xBD},
        {'=', 0xBB},  {'+', 0xBB}, {',', 0xBC}, {'<', 0xBC},     {'/', 0xBF},  {'?', 0xBF}, {';', 0xBA}, {':', 0xBA},
        {'`', 0xC0},  {'~', 0xC0}, {'[', 0xDB}, {'{', 0xDB},     {'\\', 0xDC}, {'|', 0xDC}, {']', 0xDD}, {'}', 0xDD},
        {'\'', 0xDE}, {'"', 0xDE}, {'!', '1'},  {'@', '2'},      {'#', '3'},   {'$', '4'},  {'%', '5'},  {'^', '6'},
        {'&', '7'},   {'*', '8'},  {'(', '9'},  {')', '0'},
    };
    CKeyRecorder wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "keys", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr));
    for (const Case& c : cases) {
        wnd.m_keys.clear();
        QTest::keyClick(wnd.GetWidget(), c.ch);
        ASSERT_EQ(wnd.m_keys.size(), 1u) << c.ch;
        EXPECT_EQ(wnd.m_keys[0], c.vk) << "'" << c.ch << "'";
    }
    // Keys that are no characters keep their codes.
    wnd.m_keys.clear();
    for (Qt::Key key : {Qt::Key_Delete, Qt::Key_Insert, Qt::Key_Down, Qt::Key_F12, Qt::Key_F13})
        QTest::keyClick(wnd.GetWidget(), key);
    EXPECT_EQ(wnd.m_keys, (std::vector<UINT>{VK_DELETE, VK_INSERT, VK_DOWN, VK_F12, VK_F12 + 1}));
    wnd.DestroyWindow();
}

// Every printable character typed into an edit and a rich edit of a frame
// whose accelerators hold every key a character's ASCII code could be taken
// for (Delete for '.', Insert for '-', Down for '('...): all of it arrives,
// and the frame takes no command.
TEST(Keys, EveryPrintableCharacterIsTypedWholePastTheFramesAccelerators)
{
    auto* frame = new CCountingFrame;
    ASSERT_TRUE(frame->Create(nullptr, "Typing"));
    frame->m_hAccelTable = LoadAccelerators(nullptr, IDR_NAVKEYS);
    ASSERT_NE(frame->m_hAccelTable, nullptr);
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(0, 0, 300, 20), frame, 101));
    CRichEditCtrl rich;
    ASSERT_TRUE(rich.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(0, 30, 300, 130), frame, 102));
    ASSERT_NO_FATAL_FAILURE(ShowActive(*frame));
    // Without the mapping, Delete itself is taken: the table is live.
    edit.SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return QApplication::focusWidget() == edit.GetWidget(); }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    ASSERT_EQ(frame->m_commands, std::vector<UINT>{ID_VIEW_OTHER});
    frame->m_commands.clear();

    const std::string text = EveryPrintableCharacter();
    for (CWnd* control : {static_cast<CWnd*>(&edit), static_cast<CWnd*>(&rich)}) {
        control->SetFocus();
        ASSERT_TRUE(PumpUntil([&] { return QApplication::focusWidget() == control->GetWidget(); }));
        QTest::keyClicks(QApplication::focusWidget(), QString::fromStdString(text));
        CString typed;
        control->GetWindowText(typed);
        EXPECT_EQ(std::string(typed.GetString()), text) << control->GetDlgCtrlID();
    }
    EXPECT_TRUE(frame->m_commands.empty()) << frame->m_commands.size() << " commands taken";
    frame->DestroyWindow();
}

// While a modal box is open, neither the frame's accelerators nor its menu
// give it a command; once the box is gone, both do again. Table: a dialog's
// own modal loop (DoModal) and a box Qt runs (message boxes, file dialogs).
TEST(ModalBoxes, TheWindowsUnderAModalBoxTakeNoCommands)
{
    auto* frame = new CCountingFrame;
    ASSERT_TRUE(frame->LoadFrame(IDR_MAINFRAME));
    ASSERT_NO_FATAL_FAILURE(ShowActive(*frame));
    QAction* hello = nullptr;
    for (QAction* a : frame->GetMainWindow()->menuBar()->actions()[0]->menu()->actions())
        if (a->data().toUInt() == ID_FILE_HELLO)
            hello = a;
    ASSERT_NE(hello, nullptr);

    struct Box {
        const char* pszName;
        std::function<void(CWnd*)> run;
    };
    const Box boxes[] = {
        {"dialog",
         [](CWnd* pOwner) {
             CDialog dialog(IDD_SETTINGS, pOwner);
             dialog.DoModal();
         }},
        {"message box",
         [](CWnd* pOwner) {
             QMessageBox box(QMessageBox::Question, "Save", "Save the changes?", QMessageBox::Yes | QMessageBox::No,
                             pOwner->GetWidget());
             box.exec();
         }},
    };
    for (const Box& b : boxes) {
        frame->m_commands.clear();
        bool bTried = false;
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr)
                return;
            modal->activateWindow();
            PumpUntil([&] { return QApplication::focusWidget() != nullptr; }, 1000);
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : modal;
            QTest::keyClick(target, Qt::Key_H, Qt::ControlModifier);
            hello->trigger();
            bTried = true;
            // Escape ends either box.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : modal, Qt::Key_Escape);
            if (QApplication::activeModalWidget() == modal)
                modal->close();
        });
        b.run(frame);
        EXPECT_TRUE(bTried) << b.pszName;
        EXPECT_TRUE(frame->m_commands.empty()) << b.pszName << ": " << frame->m_commands.size() << " commands taken";
    }

    // The box gone, the same key and item reach the frame again.
    frame->m_commands.clear();
    ASSERT_NO_FATAL_FAILURE(ShowActive(*frame));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : frame->GetWidget(), Qt::Key_H,
                    Qt::ControlModifier);
    hello->trigger();
    EXPECT_EQ(frame->m_commands, (std::vector<UINT>{ID_FILE_HELLO, ID_FILE_HELLO}));
    frame->DestroyWindow();
}

class CChildDoc : public CDocument {
    DECLARE_DYNCREATE(CChildDoc)
};
IMPLEMENT_DYNCREATE(CChildDoc, CDocument)

std::vector<std::string>& Heard()
{
    static std::vector<std::string> heard;
    return heard;
}

class CChildView : public CView {
    DECLARE_DYNCREATE(CChildView)
public:
    void OnDraw(CDC*) override {}

protected:
    afx_msg void OnSave() { Heard().push_back("save " + std::string(GetDocument()->GetTitle().GetString())); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CChildView, CView)
BEGIN_MESSAGE_MAP(CChildView, CView)
    ON_COMMAND(ID_CHILD_SAVE, OnSave)
END_MESSAGE_MAP()

std::vector<std::string> MenuTitles(CFrameWnd* frame)
{
    std::vector<std::string> titles;
    for (QAction* a : frame->GetMainWindow()->menuBar()->actions())
        titles.push_back(a->text().toStdString());
    return titles;
}

QAction* MenuItem(CFrameWnd* frame, UINT id)
{
    for (QAction* top : frame->GetMainWindow()->menuBar()->actions())
        if (QMenu* popup = top->menu())
            for (QAction* a : popup->actions())
                if (a->data().toUInt() == id)
                    return a;
    return nullptr;
}

// The menu bar shows an active child's menu (its template's menu resource)
// and sends its items' commands to that child's view, once each; closing
// the children or activating none brings the frame's own menu back.
TEST(MdiMenus, TheActiveChildsMenuReplacesTheFramesWhileItIsActive)
{
    auto* mainFrame = new CMDIFrameWnd;
    ASSERT_TRUE(mainFrame->LoadFrame(IDR_MAINFRAME));
    ScopedMainWnd mainWnd;
    mainWnd.Set(mainFrame);
    ASSERT_NO_FATAL_FAILURE(ShowActive(*mainFrame));
    const std::vector<std::string> frameMenu = {"&File", "&Edit"};
    const std::vector<std::string> childMenu = {"&Document", "&Window"};
    EXPECT_EQ(MenuTitles(mainFrame), frameMenu);
    {
        CMultiDocTemplate docTemplate(IDR_CHILDDOC, RUNTIME_CLASS(CChildDoc), RUNTIME_CLASS(CMDIChildWnd),
                                      RUNTIME_CLASS(CChildView));
        CDocument* first = docTemplate.OpenDocumentFile(nullptr);
        ASSERT_NE(first, nullptr);
        first->SetTitle("one");
        EXPECT_EQ(MenuTitles(mainFrame), childMenu);
        CDocument* second = docTemplate.OpenDocumentFile(nullptr);
        ASSERT_NE(second, nullptr);
        second->SetTitle("two");
        EXPECT_EQ(MenuTitles(mainFrame), childMenu);

        // The child's item reaches the active child's view, once, also after
        // its menu was swapped out and in again.
        QMdiArea* area = mainFrame->GetMdiArea();
        area->setActiveSubWindow(nullptr);
        EXPECT_EQ(MenuTitles(mainFrame), frameMenu) << "no child active";
        EXPECT_EQ(MenuItem(mainFrame, ID_CHILD_SAVE), nullptr);
        area->setActiveSubWindow(area->subWindowList().front());
        EXPECT_EQ(MenuTitles(mainFrame), childMenu);
        Heard().clear();
        QAction* save = MenuItem(mainFrame, ID_CHILD_SAVE);
        ASSERT_NE(save, nullptr);
        save->trigger();
        EXPECT_EQ(Heard(), std::vector<std::string>{"save one"});

        // The active child closed: the other's menu; the last closed: the frame's.
        CMDIChildWnd* active = mainFrame->MDIGetActive();
        ASSERT_NE(active, nullptr);
        active->DestroyWindow();
        EXPECT_EQ(MenuTitles(mainFrame), childMenu);
        Heard().clear();
        MenuItem(mainFrame, ID_CHILD_SAVE)->trigger();
        EXPECT_EQ(Heard(), std::vector<std::string>{"save two"});
        ASSERT_NE(mainFrame->MDIGetActive(), nullptr);
        mainFrame->MDIGetActive()->DestroyWindow();
        EXPECT_EQ(MenuTitles(mainFrame), frameMenu);
        // The frame's own items send their commands again.
        ASSERT_NE(MenuItem(mainFrame, ID_FILE_HELLO), nullptr);
    }
    mainWnd.Restore();
    mainFrame->DestroyWindow();
}

} // namespace
