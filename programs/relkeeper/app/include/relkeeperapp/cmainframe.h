// CMainFrame: Relkeeper's main frame around the instance view; Retrieve opens
// the retrieve dialog on the view's relationship, Save All and New Instance
// go to the view.
#pragma once

#include <relkeeperapp/relkeeperapp_export.h>

#include <afx/cframewnd.h>

namespace relkeeper {

class CRKPView;

class RELKEEPERAPP_EXPORT CMainFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;

    CRKPView* GetRelView() const;

protected:
    afx_msg void OnRetrieve();
    afx_msg void OnSaveAll();
    afx_msg void OnNewInstance();
    DECLARE_MESSAGE_MAP()
};

} // namespace relkeeper
