/*
 * Shows tool tips in two ways, both by event filters that catch Qt's help event on a widget and
 * are owned by that widget. CToolTipCtrl keeps registered tools, one filter per widget, in a table
 * it shares with the handlers that remove an entry when its filter dies. CWnd::EnableToolTips
 * instead installs a filter that asks the window at the moment of the event, through OnToolHitTest
 * and, for callback texts, a TTN_NEEDTEXT notification.
 */
#include <afx/ctooltipctrl.h>

#include <afx/afxres.h>

#include "cwnd_p.h"
#include "wndhandle_p.h"

#include <QHelpEvent>
#include <QWidget>
#include <QToolTip>

#include <cstdlib>
#include <map>
#include <utility>

IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

namespace {

// Shows the tip of the tool under the mouse when the window asks for one.
class TipFilter : public QObject {
public:
    struct Tool {
        QString text;
        QRect rect; // empty: the whole window
    };
    std::map<UINT_PTR, Tool> tools;
    bool active = true;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // While inactive the event goes on to the widget as if no filter were there.
        if (event->type() != QEvent::ToolTip || !active)
            return false;
        auto* help = static_cast<QHelpEvent*>(event);
        auto* widget = static_cast<QWidget*>(watched);
        // The map runs in ascending id, so the lowest id wins where tools overlap: a whole-window
        // tool with id 0 covers any rectangle with a higher id.
        for (const auto& [id, tool] : tools) {
            if (tool.rect.isEmpty() || tool.rect.contains(help->pos())) {
                // Given a rectangle, Qt takes the tip down once the mouse leaves it; an empty one
                // sets no such limit.
                QToolTip::showText(help->globalPos(), tool.text, widget, tool.rect.isEmpty() ? QRect() : tool.rect);
                return true;
            }
        }
        QToolTip::hideText();
        // Qt offers a help event that was not accepted to the parent widget, which may have a tip
        // for this place.
        event->ignore();
        return true;
    }
};

} // namespace

struct CToolTipCtrl::Tools {
    std::map<QWidget*, TipFilter*> filters; // the filter is a child of its tool window
    bool active = true;
    int delay = 500;
};

CToolTipCtrl::CToolTipCtrl() : m_tools(new Tools) {}

CToolTipCtrl::~CToolTipCtrl()
{
    // The tips go with the control; the tool windows may live on.
    const auto filters = m_tools->filters;
    for (const auto& [w, filter] : filters) {
        // Deleting a filter emits destroyed, and AddTool's handler would then change the table
        // through its raw pointer. It has to be cut off before the delete, and before m_tools
        // goes.
        QObject::disconnect(filter, &QObject::destroyed, nullptr, nullptr);
        delete filter;
    }
    delete m_tools;
}

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD)
{
    // The tips have no window of their own to show; a hidden child stands for the control.
    return CWnd::Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 0, 0), pParentWnd, 0);
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCTSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool)
{
    QWidget* w = pWnd ? pWnd->GetWidget() : nullptr;
    if (!w)
        return FALSE;
    // A reference into the map: a widget seen for the first time gets a null slot, filled just
    // below. Further tools of the same widget share its filter.
    TipFilter*& filter = m_tools->filters[w];
    if (!filter) {
        filter = new TipFilter;
        // The widget now deletes the filter if it goes before the control does.
        filter->setParent(w);
        w->installEventFilter(filter);
        // The widget may be half destroyed when this runs, so w serves only as a key and is not
        // dereferenced.
        QObject::connect(filter, &QObject::destroyed, [tools = m_tools, w] { tools->filters.erase(w); });
    }
    TipFilter::Tool tool;
    tool.text = QString::fromUtf8(lpszText ? lpszText : "");
    // RECT excludes its right and bottom edge and QRect's corner is included, hence the - 1: (0,
    // 0, 10, 10) gives the corner (9, 9) and a size of 10 by 10. A RECT of zeros gives an empty
    // QRect, which means the whole window.
    if (lpRectTool)
        tool.rect =
            QRect(QPoint(lpRectTool->left, lpRectTool->top), QPoint(lpRectTool->right - 1, lpRectTool->bottom - 1));
    // Adding an id again for the same window replaces the earlier tool.
    filter->tools[nIDTool] = tool;
    // A filter made while the control is switched off must start out switched off.
    filter->active = m_tools->active;
    return TRUE;
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool, UINT_PTR nIDTool)
{
    CString text;
    AfxLoadString(nIDText, text);
    return AddTool(pWnd, text, lpRectTool, nIDTool);
}

void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR nIDTool)
{
    // A null widget is never a key, as AddTool refuses it, so the search simply misses. The filter
    // stays installed when its last tool goes.
    QWidget* w = pWnd ? pWnd->GetWidget() : nullptr;
    if (const auto it = m_tools->filters.find(w); it != m_tools->filters.end())
        it->second->tools.erase(nIDTool);
}

void CToolTipCtrl::UpdateTipText(LPCTSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool)
{
    QWidget* w = pWnd ? pWnd->GetWidget() : nullptr;
    if (const auto it = m_tools->filters.find(w); it != m_tools->filters.end()) {
        if (const auto tool = it->second->tools.find(nIDTool); tool != it->second->tools.end())
            tool->second.text = QString::fromUtf8(lpszText ? lpszText : "");
    }
}

void CToolTipCtrl::GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool) const
{
    // Emptied first, so an unknown tool yields an empty text rather than the caller's old one.
    str.Empty();
    QWidget* w = pWnd ? pWnd->GetWidget() : nullptr;
    if (const auto it = m_tools->filters.find(w); it != m_tools->filters.end()) {
        if (const auto tool = it->second->tools.find(nIDTool); tool != it->second->tools.end()) {
            const QByteArray bytes = tool->second.text.toUtf8();
            str = CString(bytes.constData(), static_cast<int>(bytes.size()));
        }
    }
}

int CToolTipCtrl::GetToolCount() const
{
    int n = 0;
    for (const auto& [w, filter] : m_tools->filters)
        n += static_cast<int>(filter->tools.size());
    return n;
}

void CToolTipCtrl::Activate(BOOL bActivate)
{
    // Remembered as well as passed on, for filters that AddTool makes later.
    m_tools->active = bActivate != FALSE;
    for (auto& [w, filter] : m_tools->filters)
        filter->active = m_tools->active;
    if (!bActivate)
        QToolTip::hideText();
}

void CToolTipCtrl::SetDelayTime(UINT nDelay)
{
    m_tools->delay = static_cast<int>(nDelay);
}

void CToolTipCtrl::SetDelayTime(DWORD dwDuration, int)
{
    m_tools->delay = static_cast<int>(dwDuration);
}

// Nothing to do: the filters receive the help events from Qt directly.
void CToolTipCtrl::RelayEvent(LPMSG) {}

void CToolTipCtrl::Pop()
{
    QToolTip::hideText();
}

// ---------------------------------------------------------------------------
// CWnd::EnableToolTips: the window's help events (its own and its children's,
// which Qt passes up when the child shows no tip of its own) ask the window
// for the tool under the mouse and its text.

namespace {

constexpr const char* kWindowTips = "afxWindowTips";

// The text a TTN_NEEDTEXT answer gave: lpszText (a text, or a string id),
// else szText.
QString AnswerText(const TOOLTIPTEXT& ttt)
{
    const auto value = reinterpret_cast<UINT_PTR>(ttt.lpszText);
    if (ttt.lpszText && ttt.lpszText != LPSTR_TEXTCALLBACK) {
        // The pointer field can also carry a string id: a value up to 0xFFFF, such as 100, is
        // looked up in the string table, and a larger one is a real address.
        if (value <= 0xFFFF) {
            CString text;
            AfxLoadString(static_cast<UINT>(value), text);
            return QString::fromUtf8(static_cast<LPCTSTR>(text));
        }
        return QString::fromUtf8(ttt.lpszText);
    }
    // The length is bounded by the array, so a text that fills szText without a terminator is read
    // no further.
    return QString::fromUtf8(ttt.szText, static_cast<int>(qstrnlen(ttt.szText, sizeof ttt.szText)));
}

class WindowTipFilter : public QObject {
public:
    // Keeps the handle and not the CWnd, and looks the window up at each event, as the object may
    // be gone by then.
    explicit WindowTipFilter(HWND owner) : m_owner(owner) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ToolTip)
            return false;
        CWnd* wnd = CWnd::FromHandlePermanent(m_owner);
        if (!wnd)
            return false;
        auto* help = static_cast<QHelpEvent*>(event);
        TOOLINFO ti{};
        ti.cbSize = sizeof ti;
        const INT_PTR hit = wnd->OnToolHitTest(CPoint(help->pos().x(), help->pos().y()), &ti);
        QString text;
        if (hit != -1) {
            if (ti.lpszText == LPSTR_TEXTCALLBACK) {
                // The handler writes its answer into this structure through the header's address.
                // If nobody answers, the zeroed fields give an empty text and the tip is hidden
                // below.
                TOOLTIPTEXT ttt{};
                ttt.hdr.hwndFrom = m_owner;
                ttt.hdr.idFrom = ti.uId;
                ttt.hdr.code = TTN_NEEDTEXT;
                ttt.uFlags = ti.uFlags;
                ttt.lParam = ti.lParam;
                LRESULT result = 0;
                AFX_NOTIFY notify{&result, &ttt.hdr};
                // The request comes from the tips, whose control id is 0.
                wnd->OnCmdMsg(0, static_cast<int>(MAKELONG(LOWORD(TTN_NEEDTEXT), WM_NOTIFY)), &notify, nullptr);
                text = AnswerText(ttt);
            } else if (ti.lpszText && reinterpret_cast<UINT_PTR>(ti.lpszText) > 0xFFFF) {
                // Copied into the QString before the buffer is freed.
                text = QString::fromUtf8(ti.lpszText);
                std::free(ti.lpszText); // the hit test's text is the layer's to free
            } else if (ti.lpszText) {
                // What is left is a string id, wrapped so that AnswerText can load it.
                TOOLTIPTEXT ttt{};
                ttt.lpszText = ti.lpszText;
                text = AnswerText(ttt);
            }
        }
        auto* widget = static_cast<QWidget*>(watched);
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, widget);
        return true;
    }

private:
    HWND m_owner;
};

} // namespace

BOOL CWnd::EnableToolTips(BOOL bEnable)
{
    QWidget* w = GetWidget();
    if (!w)
        return FALSE;
    // Looks at direct children only, or the filter of a nested window with the same name could be
    // taken for this one. Finding it also keeps a second call from installing another.
    auto* existing = w->findChild<WindowTipFilter*>(kWindowTips, Qt::FindDirectChildrenOnly);
    if (bEnable && !existing) {
        auto* filter = new WindowTipFilter(m_hWnd);
        filter->setObjectName(kWindowTips);
        filter->setParent(w);
        w->installEventFilter(filter);
    } else if (!bEnable && existing) {
        // Qt drops a destroyed object from the widget's event filters, so no removal is needed
        // first.
        delete existing;
        QToolTip::hideText();
    }
    return TRUE;
}

INT_PTR CWnd::OnToolHitTest(CPoint point, TOOLINFO* pTI) const
{
    QWidget* w = GetWidget();
    // childAt gives the innermost widget, which may be part of a control; the loop climbs until it
    // stands directly below w.
    QWidget* child = w ? w->childAt(point.x, point.y) : nullptr;
    // The direct child under the point (a control's inner widgets belong to it).
    while (child && child->parentWidget() != w)
        child = child->parentWidget();
    if (!child || !child->isVisible())
        return -1;
    const HWND h = CWnd::GetHandleOf(child);
    const int id = ::GetDlgCtrlID(h);
    if (pTI) {
        pTI->hwnd = m_hWnd;
        // uId holds the child's handle, which TTF_IDISHWND tells the handler; the control id is
        // the return value.
        pTI->uId = reinterpret_cast<UINT_PTR>(h);
        pTI->uFlags |= TTF_IDISHWND;
        // Leaves the text to be asked for by notification when the tip is about to show.
        pTI->lpszText = LPSTR_TEXTCALLBACK;
        const QRect r = child->geometry();
        // QRect's right() and bottom() are the last pixels inside, so 1 is added for RECT's
        // excluded edge.
        pTI->rect = RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
    }
    return id;
}
