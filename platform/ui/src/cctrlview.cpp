/*
 * Provides views whose whole window is a single control. The base class puts the control's class
 * name and style into the creation data and leaves painting to the control. The edit, tree and
 * list views then wrap the same widget in a control object, so calls on that object act on the
 * view's own window. The edit view also searches its text, archives it as raw bytes and prints it,
 * with the lines and page size worked out at the start of printing and used for each page.
 */
#include <afx/carchive.h>
#include <afx/cctrlview.h>
#include <afx/cdc.h>
#include <afx/cprintinfo.h>

#include "cwnd_p.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextDocument>

IMPLEMENT_DYNAMIC(CCtrlView, CView)
IMPLEMENT_DYNCREATE(CEditView, CCtrlView)
IMPLEMENT_DYNCREATE(CTreeView, CCtrlView)
IMPLEMENT_DYNCREATE(CListView, CCtrlView)

BEGIN_MESSAGE_MAP(CCtrlView, CView)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CCtrlView::CCtrlView(LPCTSTR lpszClass, DWORD dwStyle) : m_strClass(lpszClass), m_dwDefaultStyle(dwStyle) {}

BOOL CCtrlView::PreCreateWindow(CREATESTRUCT& cs)
{
    // Both fields are set before the base call so that it sees them; the style is added to the
    // caller's bits, while the class name is replaced.
    cs.lpszClass = m_strClass;
    cs.style |= static_cast<LONG>(m_dwDefaultStyle);
    return CView::PreCreateWindow(cs);
}

void CCtrlView::OnDraw(CDC*) {}

void CCtrlView::OnPaint()
{
    // Lets the control paint itself. CView's own paint handler would call OnDraw instead, which is
    // empty here.
    Default();
}

// ---------------------------------------------------------------------------
// The views' own objects of their controls: wrappers of the view's widget,
// so the control's calls work on the view's window.

CEditView::CEditView()
    : CCtrlView("EDIT", ES_MULTILINE | ES_AUTOHSCROLL | ES_AUTOVSCROLL | WS_HSCROLL | WS_VSCROLL | ES_NOHIDESEL)
{}

void CEditView::PreSubclassWindow()
{
    CCtrlView::PreSubclassWindow();
    // No second widget is made: the member shares the view's widget and handle. The getter is
    // therefore of use only once the view has its window; the tree and list views work the same
    // way.
    CWndPrivate::Wrap(m_edit, GetWidget(), m_hWnd);
}

CEdit& CEditView::GetEditCtrl() const
{
    return m_edit;
}

BOOL CEditView::FindText(LPCTSTR lpszFind, BOOL bNext, BOOL bCase)
{
    auto* edit = qobject_cast<QPlainTextEdit*>(GetWidget());
    const QString needle = QString::fromUtf8(lpszFind ? lpszFind : "");
    if (!edit || needle.isEmpty())
        return FALSE;
    QTextDocument::FindFlags flags;
    if (!bNext)
        flags |= QTextDocument::FindBackward;
    if (bCase)
        flags |= QTextDocument::FindCaseSensitively;
    // The first pass runs from the cursor in the chosen direction, and a hit moves the selection
    // to it.
    if (edit->find(needle, flags))
        return TRUE;
    // Once round the end: from the other end of the text.
    const QTextCursor kept = edit->textCursor();
    QTextCursor restart(edit->document());
    restart.movePosition(bNext ? QTextCursor::Start : QTextCursor::End);
    edit->setTextCursor(restart);
    // This pass covers the whole text, so a sole match that is already selected is found again and
    // still gives TRUE.
    if (edit->find(needle, flags))
        return TRUE;
    // A failed search puts the user's cursor and selection back.
    edit->setTextCursor(kept);
    return FALSE;
}

void CEditView::SerializeRaw(CArchive& ar)
{
    if (ar.IsStoring()) {
        CString text;
        GetWindowText(text);
        // Neither a length nor a terminator is written, which is why loading has to read to the
        // end of the archive.
        ar.Write(static_cast<LPCTSTR>(text), static_cast<UINT>(text.GetLength()));
        return;
    }
    std::string bytes;
    char buffer[4096];
    for (;;) {
        const UINT n = ar.Read(buffer, sizeof buffer);
        bytes.append(buffer, n);
        // A short read marks the end. A text of exactly 4096 bytes needs a second read, which
        // returns 0.
        if (n < sizeof buffer)
            break;
    }
    SetWindowText(CString(bytes.c_str(), static_cast<int>(bytes.size())));
}

void CEditView::Serialize(CArchive& ar)
{
    SerializeRaw(ar);
}

void CEditView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    m_printLines.clear();
    CString text;
    GetWindowText(text);
    const QStringList lines = QString::fromUtf8(static_cast<LPCTSTR>(text)).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        QString l = line;
        // Dropping the carriage return makes CRLF and LF text give the same lines.
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
        m_printLines.emplace_back(l.toUtf8().constData());
    }
    QPainter* painter = pDC ? pDC->GetPainter() : nullptr;
    const QFont font = GetWidget() ? GetWidget()->font() : QFont();
    // Measured on the painter's device, so that line heights and the page height share the same
    // units.
    const QFontMetrics fm(font, painter ? painter->device() : nullptr);
    const int pageHeight = pDC ? pDC->GetDeviceCaps(VERTRES) : 0;
    // Both lower limits of 1 keep the divisions here and in the page count from dividing by zero.
    m_linesPerPage = std::max(1, pageHeight / std::max(1, fm.lineSpacing()));
    // Rounds up: 101 lines at 50 a page make (101 + 49) / 50 = 3 pages.
    const auto pages = (m_printLines.size() + m_linesPerPage - 1) / m_linesPerPage;
    pInfo->SetMaxPage(static_cast<UINT>(std::max<std::size_t>(1, pages)));
}

void CEditView::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    QPainter* painter = pDC ? pDC->GetPainter() : nullptr;
    if (!painter)
        return;
    const QFont font = GetWidget() ? GetWidget()->font() : QFont();
    const QFontMetrics fm(font, painter->device());
    painter->save();
    painter->setFont(font);
    painter->setPen(Qt::black);
    // Pages count from 1, so page 3 at 50 lines a page starts at line index 100.
    const std::size_t first = static_cast<std::size_t>(pInfo->m_nCurPage - 1) * m_linesPerPage;
    for (std::size_t i = first; i < m_printLines.size() && i < first + m_linesPerPage; ++i) {
        // drawText takes the baseline, so the ascent is added to keep the top line inside the
        // page.
        const int y = static_cast<int>(i - first) * fm.lineSpacing() + fm.ascent();
        painter->drawText(QPoint(0, y), QString::fromUtf8(static_cast<LPCTSTR>(m_printLines[i])));
    }
    painter->restore();
}

void CEditView::OnEndPrinting(CDC*, CPrintInfo*)
{
    m_printLines.clear();
}

CTreeView::CTreeView() : CCtrlView("SysTreeView32", 0) {}

void CTreeView::PreSubclassWindow()
{
    CCtrlView::PreSubclassWindow();
    CWndPrivate::Wrap(m_tree, GetWidget(), m_hWnd);
}

CTreeCtrl& CTreeView::GetTreeCtrl() const
{
    return m_tree;
}

CListView::CListView() : CCtrlView("SysListView32", 0) {}

void CListView::PreSubclassWindow()
{
    CCtrlView::PreSubclassWindow();
    CWndPrivate::Wrap(m_list, GetWidget(), m_hWnd);
}

CListCtrl& CListView::GetListCtrl() const
{
    return m_list;
}
