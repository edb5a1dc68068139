// CFormView: a view made from a WS_CHILD dialog template. Create builds the
// template's controls in the view's window (after WM_CREATE, as a dialog's
// controls come); the template's size is the scroll size. OnInitialUpdate
// runs UpdateData(FALSE), so DDX and DDX_Control work as in a dialog, and the
// controls' commands and notifications reach the view's message map.
#pragma once

#include <afx/cscrollview.h>

class PLATFORMUI_EXPORT CFormView : public CScrollView {
    DECLARE_DYNAMIC(CFormView)
public:
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID, void* pContext = nullptr) override;
    void OnInitialUpdate() override;

    UINT m_nIDTemplate = 0;

protected:
    explicit CFormView(UINT nIDTemplate);
    // A form draws nothing itself; its controls paint themselves.
    void OnDraw(CDC* pDC) override;
};
