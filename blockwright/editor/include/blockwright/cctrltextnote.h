// CCtrlTextNote: a text note on the canvas (label, description, comment or
// to-do): the kind's caption on top and, below it, a pale body with the
// note's text (an in-place edit over it while the text is edited) and an
// optional shadow. Dragging the
// body's bottom-right corner resizes the note (never below 100 x 40); the
// note keeps its place: its origin is the caption's top-left, above the body.
#pragma once

#include <blockwright/cgraphicalctrl.h>

#include <afx/cgdiobject.h>

#include <memory>

class CEdit;

namespace blockwright {

class CObjSticky;

class BLOCKWRIGHTEDITOR_EXPORT CCtrlTextNote : public CGraphicalCtrl {
    DECLARE_DYNAMIC(CCtrlTextNote)

public:
    static constexpr UINT EDIT_ID = 25010;

    // The note's rectangle (the object's, caption included) gives its size.
    CCtrlTextNote(const CString& strCaption, const CString& strId, int nLeft, int nTop, int nRight, int nBottom);
    ~CCtrlTextNote() override;

    // Binds the note: its rectangle and its text.
    void BindNote(CObjSticky* pNote);
    CString GetText() const;
    void SetText(const CString& strText);
    const CString& GetCaption() const { return m_strCaption; }
    // The text edit, opened over the body (editing starts: a click on the
    // text, Enter on the selected note, or this call).
    CEdit* GetEdit() { return BeginEdit(); }
    // Opens the edit once; the edit, with or without its window.
    CEdit* BeginEdit();
    bool IsEditing() const;
    // Closes the edit (the text stays as typed).
    void EndEdit() override;
    const CNoteLayout& GetLayout() const { return m_layout; }
    // The note size at 100 %; the body is held to at least 100 x 40.
    void SetNoteSize(int cx, int cy);

    BOOL CreateCtrlWindow(CWnd* pParent, const POINT* pPos) override;
    void BuildRegion(CCtrlShape& shape) override;
    void ApplyShape() override;
    void Paint(CDC* pDC) override;
    bool HitGrip(POINT ptClient) override;
    SIZE GetModelSize() override;
    // Rectangle and text.
    void StoreToObject() override;

protected:
    void ResizeFromGrip(int cx, int cy) override;
    void PlaceEdit() override;
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnEditChange();
    afx_msg void OnEditSetFocus();
    afx_msg void OnEditKillFocus();
    afx_msg LRESULT OnEditKey(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CString m_strCaption;
    std::unique_ptr<CEdit> m_pEdit;
    CNoteLayout m_layout;
    CString m_pendingText;
    bool m_bSettingText = false;
};

} // namespace blockwright
