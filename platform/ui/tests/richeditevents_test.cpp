// The rich edit control's notifications follow its event mask: EN_CHANGE
// only with ENM_CHANGE, EN_SELCHANGE with ENM_SELCHANGE, and EN_PROTECTED
// with ENM_PROTECTED, whose answer keeps or lets go protected text.
#include "uitestutil.h"

#include <afx/crichedit.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

constexpr UINT kEditId = 1101;

// The parent counts what the control tells it and answers EN_PROTECTED.
class CRecordingParent : public CWnd {
public:
    int changes = 0;
    int selChanges = 0;
    int protecteds = 0;
    SELCHANGE lastSel{};
    ENPROTECTED lastProtected{};
    bool refuse = true;

protected:
    afx_msg void OnChange() { ++changes; }
    afx_msg void OnSelChange(NMHDR* pNMHDR, LRESULT* pResult)
    {
        ++selChanges;
        lastSel = *reinterpret_cast<SELCHANGE*>(pNMHDR);
        *pResult = 0;
    }
    afx_msg void OnProtected(NMHDR* pNMHDR, LRESULT* pResult)
    {
        ++protecteds;
        lastProtected = *reinterpret_cast<ENPROTECTED*>(pNMHDR);
        *pResult = refuse ? 1 : 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRecordingParent, CWnd)
    ON_EN_CHANGE(kEditId, OnChange)
    ON_NOTIFY(EN_SELCHANGE, kEditId, OnSelChange)
    ON_NOTIFY(EN_PROTECTED, kEditId, OnProtected)
END_MESSAGE_MAP()

void Key(CWnd& edit, int key, const QString& text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(edit.GetWidget(), &press);
}

enum class Action { Replace, Select, TypeInside, TypeAtEdge, BackspaceInside, CutAcross };

} // namespace

TEST(RichEditEvents, NotificationsFollowTheEventMask)
{
    const CString original = "open LOCKED open"; // "LOCKED" (5 to 11) is protected
    struct Case {
        const char* name;
        DWORD mask;
        bool refuse;
        Action action;
        bool changeSent;
        int selChanges;
        int protecteds;
        bool textChanged;
    };
    const Case cases[] = {
        {"no mask, nothing is sent", ENM_NONE, true, Action::Replace, false, 0, 0, true},
        {"ENM_CHANGE sends EN_CHANGE only", ENM_CHANGE, true, Action::Replace, true, 0, 0, true},
        {"typing moves the caret", ENM_SELCHANGE, true, Action::Replace, false, 1, 0, true},
        {"a new selection", ENM_SELCHANGE, true, Action::Select, false, 1, 0, false},
        {"a selection without ENM_SELCHANGE", ENM_CHANGE, true, Action::Select, false, 0, 0, false},
        {"typing inside protected text, refused", ENM_PROTECTED, true, Action::TypeInside, false, 0, 1, false},
        {"typing inside protected text, allowed", ENM_PROTECTED, false, Action::TypeInside, false, 0, 1, true},
        {"protection without ENM_PROTECTED", ENM_CHANGE, true, Action::TypeInside, true, 0, 0, true},
        {"typing at the edge of protected text", ENM_PROTECTED, true, Action::TypeAtEdge, false, 0, 0, true},
        {"backspace inside protected text, refused", ENM_PROTECTED, true, Action::BackspaceInside, false, 0, 1, false},
        {"cut across protected text, refused", ENM_PROTECTED | ENM_CHANGE, true, Action::CutAcross, false, 0, 1, false},
        {"cut across protected text, allowed", ENM_PROTECTED | ENM_CHANGE, false, Action::CutAcross, true, 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRecordingParent parent;
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "host", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr));
        CRichEditCtrl edit;
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(0, 0, 300, 200), &parent, kEditId));
        EXPECT_EQ(edit.GetEventMask(), static_cast<DWORD>(ENM_NONE)) << "a new control asks for nothing";
        edit.SetWindowText(original);
        edit.SetSel(5, 11);
        CHARFORMAT cf{};
        cf.cbSize = sizeof(cf);
        cf.dwMask = CFM_PROTECTED;
        cf.dwEffects = CFE_PROTECTED;
        edit.SetSelectionCharFormat(cf);
        const long caret = c.action == Action::TypeAtEdge        ? 11
                           : c.action == Action::TypeInside      ? 7
                           : c.action == Action::BackspaceInside ? 8
                                                                 : 0;
        if (c.action == Action::CutAcross)
            edit.SetSel(3, 7);
        else
            edit.SetSel(caret, caret);
        EXPECT_EQ(edit.SetEventMask(c.mask), static_cast<DWORD>(ENM_NONE));
        EXPECT_EQ(edit.GetEventMask(), c.mask);
        parent.refuse = c.refuse;

        switch (c.action) {
        case Action::Replace: edit.ReplaceSel("ab"); break;
        case Action::Select:
            edit.SetSel(1, 3);
            edit.SetSel(1, 3); // the same selection again tells nothing new
            break;
        case Action::TypeInside:
        case Action::TypeAtEdge: Key(edit, Qt::Key_X, "x"); break;
        case Action::BackspaceInside: Key(edit, Qt::Key_Backspace); break;
        case Action::CutAcross: edit.Cut(); break;
        }

        EXPECT_EQ(parent.changes > 0, c.changeSent);
        EXPECT_EQ(parent.selChanges, c.selChanges);
        EXPECT_EQ(parent.protecteds, c.protecteds);
        CString text;
        edit.GetWindowText(text);
        EXPECT_EQ(text != original, c.textChanged) << text.GetString();
        if (c.action == Action::Select && c.selChanges) {
            EXPECT_EQ(parent.lastSel.chrg.cpMin, 1);
            EXPECT_EQ(parent.lastSel.chrg.cpMax, 3);
            EXPECT_EQ(parent.lastSel.seltyp, SEL_TEXT | SEL_MULTICHAR);
            EXPECT_EQ(parent.lastSel.nmhdr.hwndFrom, edit.m_hWnd);
        }
        if (c.protecteds) {
            const ENPROTECTED& p = parent.lastProtected;
            EXPECT_EQ(p.nmhdr.idFrom, kEditId);
            switch (c.action) {
            case Action::TypeInside:
                EXPECT_EQ(p.msg, static_cast<UINT>(WM_CHAR));
                EXPECT_EQ(p.wParam, static_cast<WPARAM>('x'));
                EXPECT_EQ(p.chrg.cpMin, 7);
                EXPECT_EQ(p.chrg.cpMax, 7);
                break;
            case Action::BackspaceInside:
                EXPECT_EQ(p.msg, static_cast<UINT>(WM_KEYDOWN));
                EXPECT_EQ(p.wParam, static_cast<WPARAM>(VK_BACK));
                EXPECT_EQ(p.chrg.cpMin, 7);
                EXPECT_EQ(p.chrg.cpMax, 8);
                break;
            default:
                EXPECT_EQ(p.msg, static_cast<UINT>(WM_CUT));
                EXPECT_EQ(p.chrg.cpMin, 3);
                EXPECT_EQ(p.chrg.cpMax, 7);
                break;
            }
        }
        parent.DestroyWindow();
    }
}

namespace {

// A rich edit view takes its own EN_CHANGE and EN_SELCHANGE reflected.
class CCountingRichView : public CRichEditView {
public:
    int changes = 0;
    int selChanges = 0;

protected:
    afx_msg void OnChange() { ++changes; }
    afx_msg void OnSelChange(NMHDR*, LRESULT* pResult)
    {
        ++selChanges;
        *pResult = 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCountingRichView, CRichEditView)
    ON_CONTROL_REFLECT(EN_CHANGE, OnChange)
    ON_NOTIFY_REFLECT(EN_SELCHANGE, OnSelChange)
END_MESSAGE_MAP()

} // namespace

TEST(RichEditEvents, AViewAsksForChangesAndSelectionChanges)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "host", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr));
    auto* view = new CCountingRichView;
    ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &parent, 1, nullptr));
    CRichEditCtrl& ctrl = view->GetRichEditCtrl();
    EXPECT_EQ(ctrl.GetEventMask(), static_cast<DWORD>(ENM_SELCHANGE | ENM_CHANGE | ENM_SCROLL));
    ctrl.ReplaceSel("some text");
    EXPECT_GT(view->changes, 0);
    const int selChanges = view->selChanges;
    EXPECT_GT(selChanges, 0);
    ctrl.SetSel(0, 4);
    EXPECT_EQ(view->selChanges, selChanges + 1);
    view->DestroyWindow(); // the view deletes itself
}
