// Context help identifiers, kept as a property of the window's widget.
#include <afx/contexthelp.h>

#include <afx/cwnd.h>

#include <QVariant>
#include <QWidget>

namespace {

constexpr char kProperty[] = "suiteContextHelpId";

} // namespace

// Returns FALSE when the handle leads to no widget. The id lives on the widget as a 32-bit value
// and goes away with it.
BOOL SetWindowContextHelpId(HWND hWnd, DWORD dwContextHelpId)
{
    CWnd* pWnd = CWnd::FromHandle(hWnd);
    QWidget* widget = pWnd != nullptr ? pWnd->GetWidget() : nullptr;
    if (widget == nullptr)
        return FALSE;
    widget->setProperty(kProperty, QVariant::fromValue(static_cast<quint32>(dwContextHelpId)));
    return TRUE;
}

// 0 stands both for no window and for no id set, since an absent property converts to 0.
DWORD GetWindowContextHelpId(HWND hWnd)
{
    CWnd* pWnd = CWnd::FromHandle(hWnd);
    QWidget* widget = pWnd != nullptr ? pWnd->GetWidget() : nullptr;
    return widget != nullptr ? static_cast<DWORD>(widget->property(kProperty).toUInt()) : 0;
}
