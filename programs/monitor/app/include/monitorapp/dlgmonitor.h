// The system view: the connected server's start time, up time and failed
// flows, and four lists of its collaborations (with failed and processed
// flows), connectors (with the agent's state), maps and relationships, each
// entry with its state light. State pushes change the lights; the frame's
// polls give the figures, copied once a second. The lists' context menus
// start, pause, stop and shut down the components.
#pragma once

#include <monitorapp/monitorapp_export.h>

#include <monitor/crzserver.h>

#include <afx/cedit.h>
#include <afx/cformview.h>
#include <afx/clistctrl.h>
#include <afx/cstatic.h>

#include <string>
#include <unordered_map>

namespace monitor {

class CRZObj;
class CRZServer;

// A component list: item text the name (its first 50 characters), image
// its state light, item data the object.
class MONITORAPP_EXPORT TreeMonitor : public CListCtrl {
public:
    static constexpr int kMaxNameLength = 50;
    virtual int AddObject(CRZObj* pObject);
    virtual void ShowAgentState(int nItem, CRZObj* pObject);
    // The item of the object (its name, trailing blanks removed, compared
    // exactly) gets its light; an object not listed is appended.
    int ShowObjectState(CRZObj* pObject);
    CRZObj* ObjectAt(int nItem) const;
    int GetSelectedItem() const;
    int m_nRightClicked = -1;

private:
    // The first item whose object has the name, or -1.
    int ItemOfName(const CString& strName);

    // Where each object name's first item was last seen: a push finds its
    // item without reading every item of the list (a list of a thousand
    // read a thousand items a push). An entry is checked before use, and
    // a wrong or missing one has the list read again.
    std::unordered_map<std::string, int> m_itemOfName;
};

struct SystemFigures;

class MONITORAPP_EXPORT TreeCollabsMonitor : public TreeMonitor {
public:
    void FillCollaborations(CRZServer* pServer);
    // Each collaboration's counts into the item whose object carries
    // exactly its name; the number of items changed.
    int ShowCounts(const SystemFigures& figures);
};

class MONITORAPP_EXPORT TreeConnectorsMonitor : public TreeMonitor {
public:
    void ShowAgentState(int nItem, CRZObj* pObject) override;
    void FillConnectors(CRZServer* pServer);
    // The width the agent column needs for the longest agent state text
    // and its heading, in the list's font.
    int AgentColumnWidth();
};

class MONITORAPP_EXPORT DlgMonitor : public CFormView, public CStateReceiver {
    DECLARE_DYNCREATE(DlgMonitor)
public:
    DlgMonitor();
    ~DlgMonitor() override;

    void OnInitialUpdate() override;
    void UpdateObjectState(const IdlStubs::DomainMember& record, CRZObj* pObject) override;
    // The timer's refresh: the frame's figures into the fields and lists.
    void RefreshFigures();
    // Every item's light from its object's state.
    void RefreshLights();

    TreeCollabsMonitor m_collaborations;
    TreeConnectorsMonitor m_connectors;
    TreeMonitor m_maps;
    TreeMonitor m_relationships;
    bool m_bMapsShown = true;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnRightClick(UINT nId, NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnDoubleClick(UINT nId, NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnItemChanged(UINT nId, NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnShowMapsRelationships();
    afx_msg void OnUpdateShowMapsRelationships(CCmdUI* pCmdUI);
    afx_msg void OnComponent(UINT nId);
    afx_msg void OnUpdateComponent(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    TreeMonitor* ListOf(UINT nId);
    TreeMonitor* ListForCommand(UINT nId);
    CRZObj* CommandObject(UINT nId);
    void ShowStateText(TreeMonitor& list);
    void LayOut(int cx, int cy);
    CString FormatStartTime(const CString& strRaw) const;

    CRZServer* m_pServer = nullptr;
    bool m_bInitialised = false;
    UINT_PTR m_nTimer = 0;
    TreeMonitor* m_pActiveList = nullptr;
    CString m_strStartTime;
    CString m_strUpTime;
    CString m_strFailed;
};

} // namespace monitor
