// CCtrlFunc: a call of a function block on the canvas: the block's picture,
// one input parameter control per top-level input down its left side, one
// output per top-level output down its right side, and the display name in
// a label box below.
#pragma once

#include <blockwright/cgraphicalctrl.h>

class QImage;

namespace blockwright {

class CCtrlParamIn;
class CCtrlParamOut;
class CObjFunc;

class BLOCKWRIGHTEDITOR_EXPORT CCtrlFunc : public CGraphicalCtrl {
    DECLARE_DYNAMIC(CCtrlFunc)

public:
    CCtrlFunc(CObjFunc* pFunc, const CString& strId);
    // Deletes its parameter controls (their items go with the block's).
    ~CCtrlFunc() override;

    CObjFunc* GetFunc() const { return m_pFunc; }
    const CString& GetLabel() const { return m_strLabel; }
    // Stores and measures the label (text size + 4), then lays out again.
    void SetLabel(const CString& strLabel);
    CArray<CCtrlParamIn*, CCtrlParamIn*>& GetInputPorts() { return m_arrInputs; }
    CArray<CCtrlParamOut*, CCtrlParamOut*>& GetOutputPorts() { return m_arrOutputs; }
    // The label box as (x, y, width, height) at 100 %.
    RECT GetLabelBox() const;
    const CFuncLayout& GetLayout() const { return m_layout; }

    BOOL CreateCtrlWindow(CWnd* pParent, const POINT* pPos) override;
    void BuildRegion(CCtrlShape& shape) override;
    // The outline, then the parameters at their zoomed places.
    void ApplyShape() override;
    void Paint(CDC* pDC) override;

protected:
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    CObjFunc* m_pFunc;
    CString m_strLabel;
    CArray<CCtrlParamIn*, CCtrlParamIn*> m_arrInputs;
    CArray<CCtrlParamOut*, CCtrlParamOut*> m_arrOutputs;
    CFuncLayout m_layout;
    const QImage* m_pImage = nullptr; // the definition's picture, else the default one
};

} // namespace blockwright
