// CCtrlConstant: a constant on the canvas: a body in the constants colour
// with a soft shadow, the value painted in it (an in-place edit over it
// while the value is edited), and one
// output parameter on the body's right from which links leave. The body is
// resized by dragging its bottom-right corner, never below 80 x 40.
#pragma once

#include <blockwright/cgraphicalctrl.h>

#include <afx/cgdiobject.h>

#include <memory>

class CEdit;

namespace blockwright {

class CCtrlParamOut;
class CObjConstant;

class BLOCKWRIGHTEDITOR_EXPORT CCtrlConstant : public CGraphicalCtrl {
    DECLARE_DYNAMIC(CCtrlConstant)

public:
    static constexpr UINT EDIT_ID = 25010;

    explicit CCtrlConstant(const CString& strId);
    ~CCtrlConstant() override;

    // Binds the constant: its rectangle (a stored size of at least 80 x 40
    // is kept) and its first value.
    void BindConstant(CObjConstant* pConstant);
    void SetValueText(const CString& strText);
    CString GetValueText() const;
    CCtrlParamOut* GetOutputPort() const { return m_pPort.get(); }
    // The value edit, made on first use (editing starts: a click on the
    // value, Enter on the selected constant, or this call).
    CEdit* GetValueEdit() { return BeginEdit(); }
    // Makes and shows the value edit once; until then the body paints the
    // value. The edit, with or without its window.
    CEdit* BeginEdit();
    // Whether the value edit has its window.
    bool IsEditing() const;
    // Closes the value edit (the value stays as typed).
    void EndEdit() override;
    // (x, y, width, height) at 100 %.
    RECT GetBodyBox() const;
    RECT GetShadowBox() const;
    const CConstantLayout& GetLayout() const { return m_layout; }
    // The body size at 100 % (the object's size); a smaller one is held to 80 x 40.
    void SetBodySize(int cx, int cy);

    BOOL CreateCtrlWindow(CWnd* pParent, const POINT* pPos) override;
    void BuildRegion(CCtrlShape& shape) override;
    void ApplyShape() override;
    void Paint(CDC* pDC) override;
    bool HitGrip(POINT ptClient) override;
    // The object's rectangle: origin and body size at 100 %.
    SIZE GetModelSize() override;
    // Rectangle and first value.
    void StoreToObject() override;

protected:
    void ResizeFromGrip(int cx, int cy) override;
    void PlaceEdit() override;
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnEditChange();
    afx_msg void OnEditSetFocus();
    afx_msg void OnEditKillFocus();
    afx_msg LRESULT OnPortFocused(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnEditKey(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CBrush m_brush;
    std::unique_ptr<CCtrlParamOut> m_pPort;
    std::unique_ptr<CEdit> m_pEdit;
    CConstantLayout m_layout;
    bool m_bSettingText = false;
    CString m_pendingText; // the value until the edit exists
};

} // namespace blockwright
