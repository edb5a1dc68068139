// CSDIFrameWnd: a docking frame that shows one view at a time and switches it
// by document template: the new view's template gives the frame its menu,
// help id and title, while the document stays. CDummyView is the empty view
// that holds the document during a switch.
#pragma once

#include <afx/cview.h>
#include <platformui/platformui_export.h>
#include <toolkit/secframewnd.h>

class CMenu;

class PLATFORMUI_EXPORT CDummyView : public CView {
    DECLARE_DYNCREATE(CDummyView)
public:
    CDummyView();
    ~CDummyView() override;
    void OnDraw(CDC* pDC) override;
};

class PLATFORMUI_EXPORT CSDIFrameWnd : public SECFrameWnd {
    DECLARE_DYNCREATE(CSDIFrameWnd)
public:
    CSDIFrameWnd();
    ~CSDIFrameWnd() override;

    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;

    // Replaces the active view by a new view of pViewClass, in the same
    // document. A given context is kept for later switches (the first view's
    // names the document). The old view saves its dialog data and goes; the
    // new one becomes active (and gets its initial update when no context was
    // given); the frame takes the template's menu (the frame's own menu when
    // the template has none), help id and window title (the frame's own when
    // the template names none). Null when no template
    // shows pViewClass or the view could not be made (the old view is gone
    // then, and a placeholder view keeps the document).
    CView* SwitchView(CRuntimeClass* pViewClass, CCreateContext* pContext = nullptr);
    // True when the active view is exactly of class pViewClass.
    BOOL IsViewActive(CRuntimeClass* pViewClass) const;

protected:
    // The template whose view class is exactly pViewClass, or null; by
    // default the application's templates in their order.
    virtual CDocTemplate* FindDocTemplate(CRuntimeClass* pViewClass) const;
    // Called when SwitchView made pView the active view, menu and title set.
    virtual void OnViewSwitched(CView* pView);

    CCreateContext m_switchContext;

private:
    CMenu* m_pDefaultMenu = nullptr;  // the frame's own (LoadFrame's)
    CMenu* m_pTemplateMenu = nullptr; // the last template's, while it is not the frame's own
};
