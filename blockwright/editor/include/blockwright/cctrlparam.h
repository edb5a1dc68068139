// The parameter controls and the variable port control of the canvas:
// CCtrlParamIn (an input: links end here; its label to the left of the
// symbol), CCtrlParamOut (an output: dragging from it makes a link; its label
// to the right) and CCtrlPort (a port: an input, the arrow picture, an output,
// its name below). Calls, constants and ports own parameter controls, whose
// items are children of their own.
#pragma once

#include <blockwright/cgraphicalctrl.h>
#include <blockwright/cinlinks.h>

namespace blockwright {

class CObjPort;

// What the two parameter controls share.
class BLOCKWRIGHTEDITOR_EXPORT CCtrlParam : public CGraphicalCtrl {
    DECLARE_DYNAMIC(CCtrlParam)

public:
    // The identifier a port's parameter has of its own.
    static constexpr const char* NO_ID = "__NO_ID__";

    const CString& GetName() const { return m_strName; }
    const CString& GetLabel() const { return m_strLabel; }
    bool IsPortOwned() const { return m_bPortOwned; }
    bool IsInput() const { return m_layout.bInput; }
    // The port's identifier for a port's parameter, else its own.
    CString GetId() const override;
    void BuildRegion(CCtrlShape& shape) override;
    BOOL CreateCtrlWindow(CWnd* pParent, const POINT* pPos) override;
    POINT GetAnchorPoint() override;
    POINT GetStubPoint() override;
    void Paint(CDC* pDC) override;
    const CParamLayout& GetLayout() const { return m_layout; }
    // The label's size: measured in the parameter label font, empty while
    // parameter names are hidden.
    void MeasureLabel();

protected:
    CCtrlParam(bool bInput, const CString& strId, const CString& strName, const CString& strLabel);
    CCtrlParam(bool bInput, const CString& strPortId);

    CString m_strName;
    CString m_strLabel;
    bool m_bPortOwned = false;
    CString m_strPortId;
    CParamLayout m_layout;
};

class BLOCKWRIGHTEDITOR_EXPORT CCtrlParamIn : public CCtrlParam {
    DECLARE_DYNAMIC(CCtrlParamIn)

public:
    CCtrlParamIn(const CString& strId, const CString& strName, const CString& strLabel);
    explicit CCtrlParamIn(const CString& strPortId);
    ~CCtrlParamIn() override;

    // Also makes the input a drop target of its window.
    BOOL CreateCtrlWindow(CWnd* pParent, const POINT* pPos) override;

    void SetInLink(const CInLinks& link) { m_inLink = link; }
    void SetInLink(const CString& strLinkId, const CString& strFromId, const CString& strFromType)
    {
        m_inLink.SetLink(strLinkId, strFromId, strFromType);
    }
    void GetInLink(CInLinks& link) const { link = m_inLink; }
    const CInLinks& GetInLink() const { return m_inLink; }

    // A link drag (the link format, the output's id as text) over or dropped
    // on the input: the owner is asked (WM_AE_LINKDRAGOVER, WM_AE_LINKDROP);
    // a made link becomes the incoming link.
    DROPEFFECT OnCtrlDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    BOOL OnCtrlDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) override;
    // The same with the dragged output's id as given (what the drop carried).
    BOOL DropLink(const CString& strSourceId);

protected:
    afx_msg LRESULT OnObjectRemoved(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CInLinks m_inLink;
};

class BLOCKWRIGHTEDITOR_EXPORT CCtrlParamOut : public CCtrlParam {
    DECLARE_DYNAMIC(CCtrlParamOut)

public:
    CCtrlParamOut(const CString& strId, const CString& strName, const CString& strLabel);
    explicit CCtrlParamOut(const CString& strPortId);

protected:
    // With the left button down a link drag starts: the output's id in the
    // link format, copy only.
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()
};

class BLOCKWRIGHTEDITOR_EXPORT CCtrlPort : public CGraphicalCtrl {
    DECLARE_DYNAMIC(CCtrlPort)

public:
    // nRole 0 shows the arrow pointing right, any other the upward arrow.
    CCtrlPort(int nRole, const CString& strName, const CString& strId);
    ~CCtrlPort() override;

    int GetRole() const { return m_nRole; }
    const CString& GetName() const { return m_strName; }
    CCtrlParamIn* GetInParam() const { return m_pIn; }
    CCtrlParamOut* GetOutParam() const { return m_pOut; }
    void SetInLink(const CInLinks& link);
    void SetInLink(const CString& strLinkId, const CString& strFromId, const CString& strFromType);
    void GetInLink(CInLinks& link) const;
    // Whether the identifier is one of its parameters' (their port's).
    bool HasParam(const CString& strId) const;
    // Takes the port object's removable flag (not permanent) and incoming link.
    void BindPort(CObjPort* pPort);

    BOOL CreateCtrlWindow(CWnd* pParent, const POINT* pPos) override;
    void BuildRegion(CCtrlShape& shape) override;
    void ApplyShape() override;
    void Paint(CDC* pDC) override;
    const CPortLayout& GetLayout() const { return m_layout; }

protected:
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg LRESULT OnRelay(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnParamFocused(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    int m_nRole;
    CString m_strName;
    CCtrlParamIn* m_pIn = nullptr;
    CCtrlParamOut* m_pOut = nullptr;
    CPortLayout m_layout;
};

} // namespace blockwright
