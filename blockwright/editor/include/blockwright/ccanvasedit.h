// CCanvasEdit: the edit a canvas control opens over itself while the user
// types a constant's value or a note's text on the canvas. The edit is a
// child of the canvas window; its control (SetCtrl, a window object without
// a window of its own) gets what a parent would: its notifications
// (WM_COMMAND: EN_CHANGE, EN_SETFOCUS, EN_KILLFOCUS) and every key press,
// offered first (WM_AE_EDITKEYDOWN, wParam the virtual key, lParam the key
// data): a nonzero answer takes the key, 0 lets the key edit the text as in
// a plain edit.
#pragma once

#include <blockwrighteditor/blockwrighteditor_export.h>

#include <afx/cedit.h>

namespace blockwright {

class BLOCKWRIGHTEDITOR_EXPORT CCanvasEdit : public CEdit {
    DECLARE_DYNAMIC(CCanvasEdit)
public:
    CCanvasEdit();
    ~CCanvasEdit() override;

    // The canvas's Delete command while the edit has the focus: offered to
    // the control as the Delete key; unless it takes it, the selection, or
    // the character after the caret, is deleted. True when the text changed.
    bool DeleteForward();
    // Where the notifications and keys go (null: the parent window).
    void SetCtrl(CWnd* pCtrl) { m_pCtrl = pCtrl; }
    CWnd* GetCtrl() const { return m_pCtrl; }

    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

protected:
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()

private:
    // The parent's answer to the key; 0 when there is no parent.
    LRESULT OfferKey(WPARAM nKey, LPARAM lKeyData);

    CWnd* m_pCtrl = nullptr;
    bool m_bForwarding = false;
};

} // namespace blockwright
