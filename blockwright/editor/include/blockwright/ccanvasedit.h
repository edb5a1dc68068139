// CCanvasEdit: the edit a canvas control embeds so that the user types a
// constant's value or a note's text on the canvas. Every key press is first
// offered to the containing control (WM_AE_EDITKEYDOWN, wParam the virtual
// key, lParam the key data): a nonzero answer takes the key, 0 lets the key
// edit the text as in a plain edit.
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
    // the parent as the Delete key; unless it takes it, the selection, or
    // the character after the caret, is deleted. True when the text changed.
    bool DeleteForward();

protected:
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()

private:
    // The parent's answer to the key; 0 when there is no parent.
    LRESULT OfferKey(WPARAM nKey, LPARAM lKeyData);
};

} // namespace blockwright
