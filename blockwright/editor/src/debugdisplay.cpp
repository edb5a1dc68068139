/*
 * Shows debug text in small top-level boxes and remembers them in one shared list, so that they
 * can be reported or removed together. A string array is first formatted into a single text and
 * then takes the same path.
 */
#include <blockwright/debugdisplay.h>

#include <afx/cstringarray.h>

#include <QFontMetrics>
#include <QPainter>
#include <QPointer>
#include <QWidget>

namespace blockwright {

namespace {

// The box: light yellow (RGB 255, 255, 231), a one-pixel black frame, the
// text 2 pixels inside it.
constexpr int MARGIN = 2;

class DebugDisplayWidget : public QWidget {
public:
    DebugDisplayWidget(const CString& strText, int x, int y)
        : QWidget(nullptr,
                  Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
          m_strText(strText),
          m_text(QString::fromLocal8Bit(static_cast<LPCTSTR>(strText))),
          m_x(x),
          m_y(y)
    {
        // The box neither takes the focus nor catches the mouse, so the editor beneath keeps
        // working.
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setObjectName(QStringLiteral("DebugDisplay"));
        const QSize text = QFontMetrics(font()).size(Qt::TextExpandTabs, m_text);
        // Margin and frame take 3 pixels a side: text of 50 by 14 gives a box of 56 by 20, and
        // paintEvent's inset leaves 50 by 14 again.
        setFixedSize(text.width() + 2 * MARGIN + 2, text.height() + 2 * MARGIN + 2);
        move(x, y);
    }

    const CString& Text() const { return m_strText; }
    int X() const { return m_x; }
    int Y() const { return m_y; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(255, 255, 231));
        painter.setPen(Qt::black);
        // A one-pixel pen draws the right and bottom edges one pixel outside the rectangle, hence
        // the shrinking.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        painter.drawText(rect().adjusted(MARGIN + 1, MARGIN + 1, -MARGIN - 1, -MARGIN - 1),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs, m_text);
    }

private:
    CString m_strText;
    QString m_text;
    // The requested position, which is reported even if the window ends up elsewhere.
    int m_x;
    int m_y;
};

// The boxes have no parent, so this list is what CleanDebugDisplays deletes them through. A
// QPointer turns null if its box is destroyed elsewhere.
std::vector<QPointer<DebugDisplayWidget>>& Displays()
{
    static std::vector<QPointer<DebugDisplayWidget>> displays;
    return displays;
}

} // namespace

void ShowDebugText(const CString& strText, int x, int y)
{
    auto* pDisplay = new DebugDisplayWidget(strText, x, y);
    Displays().emplace_back(pDisplay);
    pDisplay->show();
    pDisplay->raise();
}

// Puts each string on its own indented line; an empty array titled "Links" gives "Links:" and then
// "<None>" below it.
CString DebugListText(const CStringArray& arrStrings, const CString& strTitle)
{
    CString text = strTitle + ":";
    if (arrStrings.IsEmpty())
        text += "\n   <None>";
    for (INT_PTR i = 0; i < arrStrings.GetSize(); ++i)
        text += "\n   " + arrStrings[i];
    return text;
}

void ShowDebugList(const CStringArray& arrStrings, int x, int y, const CString& strTitle)
{
    ShowDebugText(DebugListText(arrStrings, strTitle), x, y);
}

std::vector<DebugDisplay> GetDebugDisplays()
{
    std::vector<DebugDisplay> shown;
    for (const QPointer<DebugDisplayWidget>& pDisplay : Displays())
        if (pDisplay != nullptr && pDisplay->isVisible())
            shown.push_back(DebugDisplay{pDisplay->Text(), pDisplay->X(), pDisplay->Y()});
    return shown;
}

void CleanDebugDisplays()
{
    std::vector<QPointer<DebugDisplayWidget>> displays;
    // Emptying the shared list first means it holds no box while the deletions run.
    displays.swap(Displays());
    for (const QPointer<DebugDisplayWidget>& pDisplay : displays)
        delete pDisplay.data();
}

} // namespace blockwright
