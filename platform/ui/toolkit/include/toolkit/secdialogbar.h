// SECDialogBar: a dialog bar of the toolkit (a CDialogBar whose controls send
// their commands to the frame) with the toolkit's extended bar styles; its
// title is the template's caption.
#pragma once

#include <afx/ccontrolbar.h>
#include <platformui/platformui_export.h>

class PLATFORMUI_EXPORT SECDialogBar : public CDialogBar {
    DECLARE_DYNCREATE(SECDialogBar)
public:
    SECDialogBar();
    ~SECDialogBar() override;

    BOOL Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, DWORD dwExStyle, UINT nID);
    BOOL Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID)
    {
        return Create(pParentWnd, nIDTemplate, nStyle, 0, nID);
    }
    DWORD GetExBarStyle() const { return m_dwExStyle; }

protected:
    DWORD m_dwExStyle = 0;
};
