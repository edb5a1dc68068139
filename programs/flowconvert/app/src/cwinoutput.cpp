#include <flowconvertapp/cscneditapp.h>
#include <flowconvertapp/cwinoutput.h>

#include <afx/crect.h>
#include <afx/wingdi.h>
#include <afx/winmsg.h>
#include <afx/winstyles.h>

#include <QEvent>
#include <QMouseEvent>
#include <QObject>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

#include <vector>

namespace flowconvert {
namespace {

// The bar's font: 14 pixels, extra light.
constexpr int kFontHeight = -14;
constexpr int kFontWeight = 200;
// At most this much of a double-clicked line is read.
constexpr int kLineLimit = 1023;

std::vector<CString> SplitFields(const CString& strLine)
{
    std::vector<CString> fields;
    CString strField;
    auto keep = [&] {
        strField.Trim();
        if (!strField.IsEmpty())
            fields.push_back(strField);
        strField.Empty();
    };
    for (int i = 0; i < strLine.GetLength(); ++i) {
        const char ch = strLine[i];
        if (ch == ':' || ch == ';')
            keep();
        else
            strField += ch;
    }
    keep();
    return fields;
}

// A double-click on a line of the text area: the line goes to the bar.
class CLineClickFilter : public QObject {
public:
    CLineClickFilter(QPlainTextEdit* pEdit, CWinOutput* pBar) : QObject(pEdit), m_pEdit(pEdit), m_pBar(pBar) {}

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        if (pEvent->type() != QEvent::MouseButtonDblClick || pWatched != m_pEdit->viewport())
            return false;
        const QPoint at = static_cast<QMouseEvent*>(pEvent)->position().toPoint();
        QTextCursor cursor = m_pEdit->cursorForPosition(at);
        const QString line = cursor.block().text().left(kLineLimit);
        if (line.trimmed().isEmpty())
            return true;
        cursor.select(QTextCursor::LineUnderCursor);
        m_pEdit->setTextCursor(cursor);
        if (m_pBar->OnOutputLine(CString(line.toUtf8().constData())) == 0) {
            // Not a place: the line does not stay selected.
            cursor.clearSelection();
            m_pEdit->setTextCursor(cursor);
        }
        return true;
    }

private:
    QPlainTextEdit* m_pEdit;
    CWinOutput* m_pBar;
};

} // namespace

OutputPlace ParseOutputLine(const CString& strLine)
{
    OutputPlace place;
    const std::vector<CString> fields = SplitFields(strLine);
    if (fields.empty())
        return place;
    auto field = [&](size_t n) { return n < fields.size() ? fields[n] : CString(); };
    if (CString("Diagram Error, Transition Evaluation, Service Node, Action Node").Find(fields[0]) >= 0) {
        place.nKind = 1;
        place.strScenario = field(2);
        place.strDiagram = field(3);
        place.strNode = field(4);
    } else if (CString("Scenario Error").Find(fields[0]) >= 0) {
        place.nKind = 2;
        place.strScenario = field(2);
        place.strDiagram = "Main Diagram";
    }
    return place;
}

BEGIN_MESSAGE_MAP(CWinOutput, ZTControlBar)
    ON_WM_CREATE()
END_MESSAGE_MAP()

CWinOutput::CWinOutput() = default;

CWinOutput::~CWinOutput() = default;

int CWinOutput::OnCreate(LPCREATESTRUCT /*lpCreateStruct*/)
{
    SetZTStyle(ZTCB_TIGHTGRIPPER);
    const DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_READONLY |
                          ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_NOHIDESEL | ES_WANTRETURN;
    if (!m_edit.Create(dwStyle, CRect(0, 0, 100, 100), this, kEditId))
        return -1;
    m_font.CreateFont(kFontHeight, 0, 0, 0, kFontWeight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, 0, 0,
                      0, nullptr);
    m_edit.SetFont(&m_font, TRUE);
    m_edit.SetReadOnly(TRUE);
    if (auto* pEdit = qobject_cast<QPlainTextEdit*>(m_edit.GetWidget()))
        pEdit->viewport()->installEventFilter(new CLineClickFilter(pEdit, this));
    return 0;
}

void CWinOutput::AppendText(const CString& strText)
{
    if (m_edit.GetSafeHwnd() == nullptr)
        return;
    CString strLine = strText;
    if (strLine.IsEmpty() || strLine[strLine.GetLength() - 1] != '\n')
        strLine += "\r\n";
    constexpr int kEnd = 0x7fffffff;
    m_edit.SetSel(kEnd, kEnd, TRUE);
    m_edit.ReplaceSel(strLine);
    m_edit.LineScroll(m_edit.GetLineCount());
}

void CWinOutput::ClearText()
{
    if (m_edit.GetSafeHwnd() != nullptr)
        m_edit.SetWindowText("");
}

CString CWinOutput::GetText() const
{
    CString strText;
    if (m_edit.GetSafeHwnd() != nullptr)
        m_edit.GetWindowText(strText);
    return strText;
}

LRESULT CWinOutput::OnOutputLine(const CString& strLine)
{
    const OutputPlace place = ParseOutputLine(strLine);
    CScnEditApp* pApp = CScnEditApp::GetApp();
    if (place.nKind == 0 || pApp == nullptr)
        return 0;
    pApp->OpenDiagramDocument(place.strScenario, place.strDiagram, place.strNode);
    return 1;
}

} // namespace flowconvert
