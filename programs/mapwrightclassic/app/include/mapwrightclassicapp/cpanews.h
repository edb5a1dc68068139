// The workspace: CPaneWS holds a splitter with the server's business object
// tree on the left and the map pane (CPaneMap) on the right, which shows the
// map canvas or, switched, the XML view or the messages view (both made on
// first use). With the workspace hidden the shown view fills the whole
// pane; shown again, the view goes back into the map pane. Switching away
// from the messages view takes its edited text back into the map.
#pragma once

#include <mapwrightclassicapp/mapwrightclassicapp_export.h>

#include <afx/csplitterwnd.h>
#include <afx/cview.h>

class CDocument;

namespace mapwrightclassic {

class CMapwrightclassicView;
class CServerTreeView;
class CViewMessages;
class CXMLView;

// Shows one view, kept filling the pane.
class MAPWRIGHTCLASSICAPP_EXPORT CPaneMap : public CView {
    DECLARE_DYNCREATE(CPaneMap)
public:
    // The view (or none) moves into this pane and fills it.
    void SetView(CView* pView);
    CView* GetView() const { return m_pView; }
    void OnDraw(CDC*) override {}

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    CView* m_pView = nullptr;
};

class MAPWRIGHTCLASSICAPP_EXPORT CPaneWS : public CView {
    DECLARE_DYNCREATE(CPaneWS)
public:
    static constexpr UINT kMapViewId = 59649;
    static constexpr UINT kXmlViewId = 1;
    static constexpr UINT kMessagesViewId = 2;
    static constexpr int kTreeWidth = 150;
    static constexpr int kTreeMinWidth = 50;

    void OnDraw(CDC*) override {}
    // Applies the application's workspace-shown setting.
    void OnInitialUpdate() override;

    void ShowWorkspace(bool bShow);
    // Flips the application's workspace-shown setting and applies it.
    void ToggleWorkspace();
    bool IsWorkspaceShown() const { return m_bWorkspaceShown; }
    // The XML view (the messages view) in place of the one shown, or the
    // map view again when it was shown.
    void ToggleXmlView();
    bool IsXmlViewShown() const;
    void ToggleMessagesView();
    bool IsMessagesViewShown() const;

    CMapwrightclassicView* GetMapView() const { return m_pMapView; }
    CServerTreeView* GetServerTree() const;
    CPaneMap* GetMapPane() const;
    CView* GetCurrentView() const { return m_pCurrent; }
    CXMLView* GetXmlView() const { return m_pXmlView; }
    CViewMessages* GetMessagesView() const { return m_pMessagesView; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    // A child view of the workspace's document, hidden.
    CView* MakeView(CRuntimeClass* pClass, UINT nId);
    // pView becomes the current view, in the map pane when that holds one,
    // else filling this pane.
    void Switch(CView* pView);
    void FillWithCurrent();

    CSplitterWnd m_splitter;
    CDocument* m_pDocument = nullptr;
    CView* m_pCurrent = nullptr;
    CMapwrightclassicView* m_pMapView = nullptr;
    CXMLView* m_pXmlView = nullptr;
    CViewMessages* m_pMessagesView = nullptr;
    bool m_bWorkspaceShown = true;
};

} // namespace mapwrightclassic
