/*
 * Turns a double-click on a line of the output bar into a call of OnOutputLine with that line's
 * text, and opens the diagram of a place handed to ShowOutputPlace. OnCreate installs the event
 * filter once the base class has created the bar.
 */
#include <flowconvertapp/cscneditapp.h>
#include <flowconvertapp/cwinoutput.h>

#include <afx/winmsg.h>

#include <QEvent>
#include <QMouseEvent>
#include <QObject>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

namespace flowconvert {
namespace {

// At most this much of a double-clicked line is read.
constexpr int kLineLimit = 1023;

// A double-click on a line of the text area: the line goes to the bar.
class CLineClickFilter : public QObject {
public:
    // As a child of pEdit, the filter is deleted together with it.
    CLineClickFilter(QPlainTextEdit* pEdit, CWinOutput* pBar) : QObject(pEdit), m_pEdit(pEdit), m_pBar(pBar) {}

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        if (pEvent->type() != QEvent::MouseButtonDblClick || pWatched != m_pEdit->viewport())
            return false;
        const QPoint at = static_cast<QMouseEvent*>(pEvent)->position().toPoint();
        QTextCursor cursor = m_pEdit->cursorForPosition(at);
        const QString line = cursor.block().text().left(kLineLimit);
        // A blank line is consumed without asking the bar, which also keeps the editor from
        // handling the double-click itself.
        if (line.trimmed().isEmpty())
            return true;
        cursor.select(QTextCursor::LineUnderCursor);
        m_pEdit->setTextCursor(cursor);
        if (m_pBar->OnOutputLine(CString(line.toUtf8().constData())) == 0) {
            // Not a place: the line does not stay selected.
            cursor.clearSelection();
            // The cursor is a copy, so clearing its selection shows only once it is set again.
            m_pEdit->setTextCursor(cursor);
        }
        return true;
    }

private:
    QPlainTextEdit* m_pEdit;
    CWinOutput* m_pBar;
};

} // namespace

BEGIN_MESSAGE_MAP(CWinOutput, COutputBar)
    ON_WM_CREATE()
END_MESSAGE_MAP()

CWinOutput::CWinOutput() : COutputBar(m_edit) {}

CWinOutput::~CWinOutput() = default;

int CWinOutput::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (COutputBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    // Mouse events of a QPlainTextEdit arrive at its viewport, so the filter sits there.
    if (auto* pEdit = qobject_cast<QPlainTextEdit*>(m_edit.GetWidget()))
        pEdit->viewport()->installEventFilter(new CLineClickFilter(pEdit, this));
    return 0;
}

bool CWinOutput::ShowOutputPlace(const COutputPlace& place)
{
    CScnEditApp* pApp = CScnEditApp::GetApp();
    if (pApp == nullptr)
        return false;
    // True means that the application was asked, not that a diagram was found.
    pApp->OpenDiagramDocument(place.strScenario, place.strDiagram, place.strNode);
    return true;
}

} // namespace flowconvert
