// CMainFrame: Mapwrightclassic's main frame: the server's business object
// tree beside the map canvas, both above the output pane, and the commands of the program: log on (the log-on dialog, the
// log-on itself off the window thread), open a map of the server (the
// open-map dialog of its names and versions; the list and the map read off
// the window thread, a silent server given up with one box), check the mapping actions (the
// result in the output pane), export as the XML map document.
#pragma once

#include <mapwrightclassicapp/mapwrightclassicapp_export.h>

#include <afx/cframewnd.h>
#include <afx/csplitterwnd.h>

class CCmdUI;

namespace mapwrightclassic {

class CMapwrightclassicView;
class COutputView;
class CPaneWS;
class CServerTreeView;

class MAPWRIGHTCLASSICAPP_EXPORT CMainFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;

    // The workspace: the server's tree beside the map canvas (or the XML or
    // messages view shown in its place).
    CPaneWS* GetWorkspace() const;
    CMapwrightclassicView* GetCanvas() const;
    CServerTreeView* GetServerTree() const;
    COutputView* GetOutput() const;

    afx_msg void OnLogOn();
    afx_msg void OnOpenMap();
    afx_msg void OnCheck();
    afx_msg void OnExportXml();
    // The options sheet over the stored preferences.
    afx_msg void OnOptions();
    afx_msg void OnViewWorkspace();
    afx_msg void OnUpdateViewWorkspace(CCmdUI* pCmdUI);
    afx_msg void OnViewXml();
    afx_msg void OnUpdateViewXml(CCmdUI* pCmdUI);
    afx_msg void OnViewMessages();
    afx_msg void OnUpdateViewMessages(CCmdUI* pCmdUI);

protected:
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()

private:
    CSplitterWnd m_splitter; // the workspace above the output pane
};

} // namespace mapwrightclassic
