// CUserMsgCommentView: the common comment of a catalogue in a labelled
// multi-line edit box, in a frame over a document.
#include "usermsgtestutil.h"

#include <utils/usermsg.h>
#include <utils/usermsgview.h>

#include "utilsres.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

class UserMsgCommentView : public testing::Test {
protected:
    void SetUp() override
    {
        host = std::make_unique<ViewHost>(RUNTIME_CLASS(CUserMsgCommentView), 400, 300);
        // If the frame could not be created, View() is null and the cast passes that on, so the
        // assertion stops the test before anything uses the view.
        view = dynamic_cast<CUserMsgCommentView*>(host->View());
        ASSERT_NE(view, nullptr);
        // The cast also checks the kind of control: a single-line box would be another Qt class
        // and give null here.
        edit = qobject_cast<QPlainTextEdit*>(view->GetEdit().GetWidget());
        ASSERT_NE(edit, nullptr);
    }
    // Destroying the host takes the window tree with it; view and edit dangle from here on.
    void TearDown() override { host.reset(); }
    // What the edit command's update handler says.
    bool Enabled(UINT nID)
    {
        // Stands in for a menu item or button and records what the handler asks for. DoUpdate gets
        // FALSE, so it does not disable the item itself when no handler answers. The flag starts
        // out false, so true means that a handler called Enable with a true value.
        struct Probe : CCmdUI {
            bool enabled = false;
            void Enable(BOOL bOn = TRUE) override { enabled = bOn != FALSE; }
        } probe;
        probe.m_nID = nID;
        probe.DoUpdate(view, FALSE);
        return probe.enabled;
    }

    std::unique_ptr<ViewHost> host;
    CUserMsgCommentView* view = nullptr;
    QPlainTextEdit* edit = nullptr;
};

TEST_F(UserMsgCommentView, LoadTypeAndSaveTheCommonComment)
{
    CUserMsgs msgs;
    msgs.SetCommonComment("first line\r\nsecond line");
    // The message is there to show that the view takes the comment alone: it does not come back
    // from Save below.
    CUserMsg msg(1, "one", "");
    msgs.Add(msg);
    view->Load(msgs);
    // A multi-line edit box hands its lines back with CR LF, as the catalogue holds them.
    EXPECT_EQ(view->GetCommonComment(), "first line\r\nsecond line");
    EXPECT_FALSE(host->Document().IsModified()) << "a loaded text is no edit";

    // Text goes in at the cursor, so it has to be moved to the end for the addition to follow
    // "second line".
    edit->moveCursor(QTextCursor::End);
    edit->insertPlainText(" and more");
    EXPECT_TRUE(host->Document().IsModified());

    CUserMsgs saved;
    view->Save(saved);
    EXPECT_STREQ(saved.GetCommonComment(), "first line\r\nsecond line and more");
    EXPECT_EQ(saved.GetSize(), 0) << "only the comment is stored";

    // The overload for a plain string replaces the previous text rather than adding to it.
    view->Load(CString("other"));
    EXPECT_EQ(view->GetCommonComment(), "other");
}

TEST_F(UserMsgCommentView, LabelAndEditBoxFillTheView)
{
    // The rectangles below start at 0 because of this; a margin would shift them.
    EXPECT_EQ(view->GetMargin(), 0) << "not in an MDI child";
    CString caption;
    view->GetLabel().GetWindowText(caption);
    CString expected;
    expected.LoadString(IDS_USERMSG_COMMENT_LABEL);
    // Without this check a missing string resource would let two empty texts compare equal.
    EXPECT_FALSE(expected.IsEmpty());
    EXPECT_EQ(caption, expected);
    EXPECT_EQ(view->GetLabel().GetDlgCtrlID(), 5001);
    EXPECT_EQ(view->GetEdit().GetDlgCtrlID(), 5002);

    view->MoveWindow(0, 0, 300, 200);
    // Lets pending resize and layout events run before the positions are read.
    QApplication::processEvents();
    CRect client;
    view->GetClientRect(&client);
    CRect label;
    view->GetLabel().GetWindowRect(&label);
    // GetWindowRect answers in screen coordinates, so both rectangles are brought into the view's
    // own before they are compared.
    view->ScreenToClient(&label);
    CRect box;
    view->GetEdit().GetWindowRect(&box);
    view->ScreenToClient(&box);
    EXPECT_EQ(label, CRect(0, 0, client.Width(), 22));
    // The label is a strip 22 high and the box takes the rest. In a client area of 300 by 200 the
    // box runs from 22 to 200 and is 178 high.
    EXPECT_EQ(box, CRect(0, 22, client.Width(), client.Height()));
}

TEST_F(UserMsgCommentView, EditCommandsWorkOnTheEditBox)
{
    view->Load(CString("abcdef"));
    // An empty selection, with the caret between b and c. Cut and Copy need selected text, while
    // Clear can still delete the c.
    view->GetEdit().SetSel(2, 2);
    EXPECT_FALSE(Enabled(ID_EDIT_CUT));
    EXPECT_FALSE(Enabled(ID_EDIT_COPY));
    EXPECT_TRUE(Enabled(ID_EDIT_CLEAR));

    // Clear without a selection deletes the character after the caret.
    view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_EDIT_CLEAR, 0), 0);
    EXPECT_EQ(view->GetCommonComment(), "abdef");
    EXPECT_TRUE(host->Document().IsModified());

    view->GetEdit().SetSel(0, 2);
    EXPECT_TRUE(Enabled(ID_EDIT_CUT));
    EXPECT_TRUE(Enabled(ID_EDIT_COPY));
    view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_EDIT_CUT, 0), 0);
    EXPECT_EQ(view->GetCommonComment(), "def");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "ab");
    // The cut above put "ab" on the clipboard, which is what enables Paste.
    EXPECT_TRUE(Enabled(ID_EDIT_PASTE));

    // The caret goes behind "def", so the paste appends.
    view->GetEdit().SetSel(3, 3);
    view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_EDIT_PASTE, 0), 0);
    EXPECT_EQ(view->GetCommonComment(), "defab");

    // Clear with a selection removes it; at the end of the text nothing is left to delete.
    view->GetEdit().SetSel(0, 3);
    view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_EDIT_CLEAR, 0), 0);
    EXPECT_EQ(view->GetCommonComment(), "ab");
    view->GetEdit().SetSel(2, 2);
    view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_EDIT_CLEAR, 0), 0);
    EXPECT_EQ(view->GetCommonComment(), "ab");

    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(Enabled(ID_EDIT_PASTE));
}

} // namespace
