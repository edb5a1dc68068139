// CMainFrame: Relkeeper's main frame around the instance view; Retrieve opens
// the retrieve dialog on the view's relationship, Save All and New Instance
// go to the view; Roll Back asks for the moment the selected role goes back
// to (pending changes saved first when the person wants); Find by Value lists
// the instances whose participants hold the data text asked for; Open
// Relationship another of the server's (pending changes offered to be saved);
// Log On asks for the server, user, password and relationship.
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
    afx_msg void OnRollback();
    afx_msg void OnFindByValue();
    afx_msg void OnFindById();
    afx_msg void OnDeactivatedParticipants();
    afx_msg void OnParticipantActivity();
    afx_msg void OnOpenRelationship();
    afx_msg void OnLogin();
    DECLARE_MESSAGE_MAP()
};

} // namespace relkeeper
