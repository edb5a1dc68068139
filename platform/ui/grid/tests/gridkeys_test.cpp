// Keys on the grid, offscreen: a cell takes every printable character typed
// on it as that character, and its control sees each key's own key code.
#include <gridkit/cgridcontrol.h>
#include <gridkit/cgridwnd.h>

#include <afx/winmsg.h>
#include <afx/winstyles.h>

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QTableView>

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr WORD kActingEditId = 4001;

// A key pressed and let go on a widget, with the character it types.
void KeyClick(QWidget* pWidget, int nKey, const QString& text = QString())
{
    QKeyEvent press(QEvent::KeyPress, nKey, Qt::NoModifier, text);
    QApplication::sendEvent(pWidget, &press);
    QKeyEvent release(QEvent::KeyRelease, nKey, Qt::NoModifier, text);
    QApplication::sendEvent(pWidget, &release);
}

// A printable character's key: its own code, a letter's capital.
void KeyClick(QWidget* pWidget, char c)
{
    KeyClick(pWidget, std::toupper(static_cast<unsigned char>(c)), QString(QChar(c)));
}

std::string EveryPrintableCharacter()
{
    std::string text;
    for (char c = ' '; c <= '~'; ++c)
        text += c;
    return text;
}

// An edit cell that acts on the keys it is sent, as cell controls do: Delete
// empties the cell, Insert and the keys that move are its own. It records
// what it was sent.
class CActingEdit : public CGridEditControl {
public:
    explicit CActingEdit(CGridCore* pGrid) : CGridEditControl(pGrid, kActingEditId) {}
    std::vector<std::pair<UINT, UINT>> m_sent;

    BOOL KeyPressed(UINT nMessage, UINT nChar, UINT, UINT) override
    {
        m_sent.emplace_back(nMessage, nChar);
        if (nMessage != WM_KEYDOWN)
            return FALSE;
        switch (nChar) {
        case VK_DELETE: Grid()->SetValueRange(CGridRange(GetRow(), GetCol()), ""); return TRUE;
        case VK_INSERT:
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
        case VK_HOME:
        case VK_END:
        case VK_PRIOR:
        case VK_NEXT: return TRUE;
        default: return FALSE;
        }
    }
};

class GridKeys : public testing::Test {
protected:
    void SetUp() override
    {
        m_parent = std::make_unique<CWnd>();
        ASSERT_TRUE(m_parent->CreateEx(0, nullptr, "host", WS_OVERLAPPEDWINDOW, 0, 0, 500, 300, nullptr, nullptr));
        ASSERT_TRUE(m_grid.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 500, 300), m_parent.get(), 100));
        m_parent->ShowWindow(SW_SHOW);
        m_grid.SetRowCount(5);
        m_grid.SetColCount(2);
        m_grid.SetColWidth(1, 2, 240);
        m_pActing = new CActingEdit(&m_grid);
        m_grid.RegisterControl(kActingEditId, m_pActing);
        m_grid.SetStyleRange(CGridRange().SetCols(2), CGridStyle().SetControl(kActingEditId));
        QApplication::processEvents();
    }
    void TearDown() override
    {
        if (m_grid.GetSafeHwnd())
            m_grid.DestroyWindow();
        if (m_parent->GetSafeHwnd())
            m_parent->DestroyWindow();
    }
    QTableView* Table() { return static_cast<QTableView*>(m_grid.GetGridWidget()); }
    // A key goes where the keyboard is: the table, or the cell's editor once open.
    static void Type(const std::string& text)
    {
        for (char c : text) {
            QWidget* pFocus = QApplication::focusWidget();
            ASSERT_NE(pFocus, nullptr);
            KeyClick(pFocus, c);
        }
    }
    void Focus(ROWCOL nRow, ROWCOL nCol)
    {
        m_grid.SetValueRange(CGridRange(nRow, nCol), "old");
        ASSERT_TRUE(m_grid.SetCurrentCell(nRow, nCol));
        Table()->setFocus();
        QApplication::processEvents();
    }

    std::unique_ptr<CWnd> m_parent;
    CGridWnd m_grid;
    CActingEdit* m_pActing = nullptr;
};

// All of it typed into a plain edit cell lands in its editor and is stored.
TEST_F(GridKeys, EveryPrintableCharacterTypedIntoACellIsStoredWhole)
{
    const std::string text = EveryPrintableCharacter();
    ASSERT_NO_FATAL_FAILURE(Focus(2, 1));
    ASSERT_NO_FATAL_FAILURE(Type(text));
    CString edited;
    ASSERT_TRUE(m_grid.GetEditText(edited));
    EXPECT_EQ(std::string(edited.GetString()), text);
    ASSERT_TRUE(m_grid.EndEditing());
    EXPECT_EQ(std::string(m_grid.GetValueRowCol(2, 1).GetString()), text);
}

// Each character typed on a cell whose control acts on keys opens the
// cell's editor with that character: the control sees the key's code (never
// the character's ASCII code taken for a key: '.' is not Delete, '-' not
// Insert, '(' not Down) and then the character.
TEST_F(GridKeys, ACellControlSeesEachKeysCodeAndItsCharacter)
{
    for (char c : EveryPrintableCharacter()) {
        ASSERT_NO_FATAL_FAILURE(Focus(3, 2));
        m_pActing->m_sent.clear();
        KeyClick(Table(), c);
        CString edited;
        EXPECT_TRUE(m_grid.GetEditText(edited)) << "'" << c << "' opened no editor";
        EXPECT_EQ(std::string(edited.GetString()), std::string(1, c));
        EXPECT_EQ(m_pActing->m_sent.size(), 2u) << "'" << c << "'";
        if (m_pActing->m_sent.size() == 2u) {
            EXPECT_EQ(m_pActing->m_sent[0].first, static_cast<UINT>(WM_KEYDOWN));
            EXPECT_EQ(m_pActing->m_sent[1], std::make_pair(static_cast<UINT>(WM_CHAR), static_cast<UINT>(c)));
        }
        m_grid.CancelEditing();
    }
    // The codes of a few keys, against the window layer's table.
    struct Case {
        char c;
        UINT vk;
    };
    const Case cases[] = {{'.', 0xBE}, {'-', 0xBD}, {'(', '9'}, {'a', 'A'}, {' ', VK_SPACE}};
    for (const Case& k : cases) {
        ASSERT_NO_FATAL_FAILURE(Focus(3, 2));
        m_pActing->m_sent.clear();
        KeyClick(Table(), k.c);
        ASSERT_FALSE(m_pActing->m_sent.empty());
        EXPECT_EQ(m_pActing->m_sent[0], std::make_pair(static_cast<UINT>(WM_KEYDOWN), k.vk)) << "'" << k.c << "'";
        m_grid.CancelEditing();
    }
    // Its own keys still reach it: Delete empties the cell.
    ASSERT_NO_FATAL_FAILURE(Focus(3, 2));
    KeyClick(Table(), Qt::Key_Delete);
    EXPECT_EQ(m_grid.GetValueRowCol(3, 2), "");
    EXPECT_FALSE(m_grid.IsActiveCurrentCell());
}

} // namespace
