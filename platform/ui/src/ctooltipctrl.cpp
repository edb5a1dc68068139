#include <afx/ctooltipctrl.h>

#include <afx/afxres.h>

#include "cwnd_p.h"
#include "wndhandle_p.h"

#include <QHelpEvent>
#include <QToolTip>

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
        if (event->type() != QEvent::ToolTip || !active)
            return false;
        auto* help = static_cast<QHelpEvent*>(event);
        auto* widget = static_cast<QWidget*>(watched);
        for (const auto& [id, tool] : tools) {
            if (tool.rect.isEmpty() || tool.rect.contains(help->pos())) {
                QToolTip::showText(help->globalPos(), tool.text, widget, tool.rect.isEmpty() ? QRect() : tool.rect);
                return true;
            }
        }
        QToolTip::hideText();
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
    TipFilter*& filter = m_tools->filters[w];
    if (!filter) {
        filter = new TipFilter;
        filter->setParent(w);
        w->installEventFilter(filter);
        QObject::connect(filter, &QObject::destroyed, [tools = m_tools, w] { tools->filters.erase(w); });
    }
    TipFilter::Tool tool;
    tool.text = QString::fromUtf8(lpszText ? lpszText : "");
    if (lpRectTool)
        tool.rect =
            QRect(QPoint(lpRectTool->left, lpRectTool->top), QPoint(lpRectTool->right - 1, lpRectTool->bottom - 1));
    filter->tools[nIDTool] = tool;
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

void CToolTipCtrl::RelayEvent(LPMSG) {}

void CToolTipCtrl::Pop()
{
    QToolTip::hideText();
}
