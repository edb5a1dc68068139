// The six pages of the discovery wizard and their small dialogs: choosing
// and connecting an agent (page 1, with the host list), its properties and
// profiles (page 2), choosing objects in its tree (pages 3 and 4),
// generation with the agent's messages and files (page 5) and where the
// definitions go (page 6).
#pragma once

#include <bowrightwizard/bowrightwizard_export.h>
#include <bowrightwizard/cgeneratewizard.h>
#include <bowrightwizard/cnodetree.h>

#include <bowrightschema/cpropgrid.h>

#include <srvlink2/agentproperty.h>
#include <srvlink2/crzpxklistener.h>

#include <qvcommon2/cprojdlgutils.h>

#include <afx/canimatectrl.h>
#include <afx/cbutton.h>
#include <afx/ccombobox.h>
#include <afx/cdialog.h>
#include <afx/cedit.h>
#include <afx/cipaddressctrl.h>
#include <afx/clistbox.h>
#include <afx/clistctrl.h>
#include <afx/cstatic.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

class CXmlServer;

namespace bowright {

// An edit that enables its peer while its text, trimmed, is not empty.
class BOWRIGHTWIZARD_EXPORT CPeeredEdit : public CEdit {
public:
    void SetPeer(CWnd* pPeer);
    void UpdatePeer();

protected:
    afx_msg void OnChange();
    DECLARE_MESSAGE_MAP()
    CWnd* m_pPeer = nullptr;
};

// The hosts that the network search probes, kept in the registry.
class BOWRIGHTWIZARD_EXPORT CHostList : public CListCtrl {
public:
    // Reads the hosts into the list and into the hosts to probe (each when
    // given); returns the this-machine-only flag.
    static BOOL LoadHosts(CStringArray* pProbed, CListCtrl* pList);
    static void SaveHosts(CListCtrl& list, BOOL bThisMachineOnly);
};

class BOWRIGHTWIZARD_EXPORT CDXAHostDlg : public CDialog {
public:
    explicit CDXAHostDlg(CWnd* pParent = nullptr);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnThisMachine();
    afx_msg void OnAdd();
    afx_msg void OnUp();
    afx_msg void OnDown();
    afx_msg void OnProbe();
    afx_msg void OnDontProbe();
    afx_msg void OnRemove();
    DECLARE_MESSAGE_MAP()
    void ApplyThisMachine();
    void Move(int nDelta);
    void SetSelectedState(UINT nState);

    CHostList m_list;
    CIPAddressCtrl m_address;
};

// The list of agents on page 1: each line's item data is its record.
class BOWRIGHTWIZARD_EXPORT CDXAList : public CListBox {
public:
    CXmlServer* GetRecord(int nIndex) const;
    void DeleteLine(int nIndex);
    void DeleteAll();

protected:
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()
};

class BOWRIGHTWIZARD_EXPORT CDlgStep1 : public CWzDialog {
public:
    CDlgStep1();
    ~CDlgStep1() override;

    // The network search's callback, on its threads: a copy of the record
    // reaches the list by a message posted to the page (pPage its window).
    static void AddAgent(void* pPage, CXmlServer* pRecord);
    // Adds a record unless an equal one is listed (takes it over; deleted when not added).
    void AddAgentLine(CXmlServer* pRecord);
    CDXAList& GetAgentList() { return m_agents; }
    void OnSheetReady() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;
    // The agent result message box of page 1.
    static int ShowAgentResult(unsigned nCode, const CString& strName, UINT nType);
    void OnDiscover();

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnSelChange();
    afx_msg void OnDoubleClick();
    afx_msg void OnHosts();
    afx_msg void OnDestroy();
    afx_msg LRESULT OnAgentFound(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
    void LoadRememberedAgents();
    void SaveRememberedAgents();

    CPeeredEdit m_port;
    CEdit m_host;
    CDXAList m_agents;
    CButton m_discover;
    CEdit m_name;
    std::unique_ptr<CXmlServer> m_pConnected;
    BYTE m_bDoubleClick = 0;
};

class BOWRIGHTWIZARD_EXPORT CDlgStep2 : public CWzDialog {
public:
    explicit CDlgStep2(UINT nIDTemplate = 343);
    ~CDlgStep2() override;

    virtual CString GetProfileBookPath(UINT nFileNameId);
    virtual void LoadProfiles();
    virtual CString GetProfileKey() { return "Agent Profiles\\"; }

    int ClearValues();
    void UpdateButtons();
    CPropGrid& GetGrid() { return m_grid; }
    CComboBox& GetProfileBox() { return m_profiles; }
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;
    LRESULT OnWizardBack() override;
    void SetupSizing() override;
    afx_msg void OnSaveProfile();
    afx_msg void OnDeleteProfile();
    afx_msg void OnResetValues(); // the Reset button (not the sheet's Cancel)
    afx_msg void OnProfileSelected();

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnProfileEdited();
    DECLARE_MESSAGE_MAP()
    void SaveBookIfChanged();

    CButton m_save;
    CButton m_delete;
    CComboBox m_profiles;
    CPropGrid m_grid;
    BYTE m_bFirstSelection = 1;
    std::unique_ptr<srvlink2::AgentPropArray> m_pLastSent;
    srvlink2::CRZPXKAgent* m_pAgentShown = nullptr;
};

class BOWRIGHTWIZARD_EXPORT CDlgStep3 : public CWzDialog {
public:
    CDlgStep3();
    ~CDlgStep3() override;

    CNodeTree& GetTree() { return m_tree; }
    const CString& GetTypedPath() const { return m_strTypedPath; }
    srvlink2::CPointerArray& GetChosenItems() { return m_chosen; }
    CString GetNodePath(HTREEITEM hItem);
    CArray<srvlink2::TreeNode*, srvlink2::TreeNode*>* FetchNodes(HTREEITEM hParent, int nLevel,
                                                                 const CString& strPattern);
    void InsertNodes(CArray<srvlink2::TreeNode*, srvlink2::TreeNode*>* pNodes, HTREEITEM hParent);
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;
    void SetupSizing() override;
    afx_msg void OnObjectPath();

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnItemExpanding(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnTreeRightClick(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

    CNodeTree m_tree;
    CString m_strRemembered;
    srvlink2::CPointerArray m_chosen;
    CString m_strTypedPath;
    BYTE m_bPathWasTyped = 0;
};

class BOWRIGHTWIZARD_EXPORT CDlgStep4 : public CWzDialog {
public:
    CDlgStep4();
    CNodeTree& GetTree() { return m_tree; }
    const CStringArray& GetObjectPaths() const { return m_paths; }
    BOOL OnSetActive() override;
    void SetupSizing() override;

protected:
    BOOL OnInitDialog() override;
    CNodeTree m_tree;
    CStringArray m_paths;
};

class BOWRIGHTWIZARD_EXPORT CDlgStep5 : public CWzDialog, public srvlink2::IMsgReceiver {
public:
    CDlgStep5();
    ~CDlgStep5() override;

    CString SetStatus(const CString& strText);
    CString GetStatus();
    void StartWaitTimer();
    void StopWaitTimer();
    void GenerationDone();
    // Nothing more will come (the agent failed or ended): the wait and the
    // animation stop and the status says so, before any box about it.
    void GenerationStopped();
    // Whether the generation request is still out (it runs in the background).
    bool IsRequesting() const { return m_requester.joinable(); }
    // Ends a generation request still out at once: its calls are cancelled
    // and its thread joined; its result is not reported. Before the agent
    // goes (the sheet's Close and SetAgent).
    void AbandonRequest();
    virtual void StoreSpecs(const char* pszText, int bMoreExpected);
    virtual LRESULT OnBOPropertyRequest(const char* pszFirst, const char* pszSecond);
    // Writes one binary item into the folder by its base name: a name with a
    // folder separator, "..", or an absolute one is refused (false, said).
    static bool WriteBinaryItem(const CString& strFolder, const CString& strName, const unsigned char* pBytes,
                                unsigned nLength);

    bool StartMessage(CString& text, unsigned flags) override;
    void EndMessage(long& result, unsigned flags) override;
    bool StartStatus(CString& text, unsigned flags) override;
    void EndStatus(long& result, unsigned flags) override;
    CString GetAgentName() const override;

    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    LRESULT OnWizardNext() override;
    LRESULT OnWizardBack() override;
    int m_nTimeout = 180000;

protected:
    BOOL OnInitDialog() override;
    afx_msg LRESULT OnStepGenerate(WPARAM, LPARAM);
    afx_msg LRESULT OnStepTimeout(WPARAM, LPARAM);
    afx_msg LRESULT OnStepRequested(WPARAM, LPARAM);
    afx_msg LRESULT OnStepFetched(WPARAM, LPARAM);
    afx_msg LRESULT OnPropertiesWanted(WPARAM, LPARAM);
    afx_msg LRESULT OnSpecsReady(WPARAM, LPARAM);
    afx_msg LRESULT OnContentComplete(WPARAM, LPARAM);
    afx_msg LRESULT OnMessageShown(WPARAM, LPARAM);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()
    void CancelWizard();

    CAnimateCtrl m_animation;
    CStatic m_status;
    BYTE m_bGenerating = 0;
    bool m_bNoMoreTimeouts = false;
    // Handles what the agent delivered while a request was out, in order.
    void ReplayHeld();

    // The thread of the generation request or of a content fetch, what a
    // fetch brought back, and what the agent delivered while either was out
    // (handled once it is answered, as it would be had the call been made on
    // this thread).
    struct Fetched;
    std::thread m_requester;
    std::shared_ptr<std::atomic<bool>> m_pAbandoned;
    std::shared_ptr<Fetched> m_pFetched;
    bool m_bSpecsHeld = false;
    CString m_strHeldSpecs;
    std::vector<std::pair<WPARAM, LPARAM>> m_heldContent;
};

class BOWRIGHTWIZARD_EXPORT CDlgStep6 : public CWzDialog {
public:
    CDlgStep6();
    BOOL OnSetActive() override;
    BOOL OnWizardFinish() override;
    void OnCancel() override;
    CProjectBox& GetProjectBox() { return m_projects; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    CButton m_commit;
    CProjectBox m_projects;
    CButton m_saveToFile;
    int m_bStopAgent = 0;
};

// The small dialogs of page 3's tree.
class BOWRIGHTWIZARD_EXPORT CDlgGetFilterName : public CDialog {
public:
    explicit CDlgGetFilterName(CWnd* pParent = nullptr);
    CString m_strFilter;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class BOWRIGHTWIZARD_EXPORT CPatternInputDlg : public CDialog {
public:
    explicit CPatternInputDlg(CWnd* pParent = nullptr);
    CString m_strDescription;
    CString m_strPattern;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class BOWRIGHTWIZARD_EXPORT CDlgObjectPath : public CDialog {
public:
    explicit CDlgObjectPath(CWnd* pParent = nullptr);
    void SetPath(const CString& strPath) { m_strPath = strPath; }
    const CString& GetPath() const { return m_strPath; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    CPeeredEdit m_edit;
    CString m_strPath;
};

// The question of the agent about a business object's properties: the
// properties in the typed grid; OK writes the values back.
class BOWRIGHTWIZARD_EXPORT CBOPropQuestionDlg : public CDialog {
public:
    CBOPropQuestionDlg(srvlink2::AgentPropArray& props, const CString& strCaption, const CString& strText,
                       CWnd* pParent = nullptr);
    CPropGrid& GetGrid() { return m_grid; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    srvlink2::AgentPropArray& m_props;
    CString m_strCaption;
    CString m_strText;
    CPropGrid m_grid;
};

// How page 5 asks about a business object's properties: (properties,
// caption, text, parent) -> IDOK or IDCANCEL. The program may put in its own
// properties dialog; the wizard's own question dialog is the default.
using BOPropertyQuestion = std::function<INT_PTR(srvlink2::AgentPropArray&, const CString&, const CString&, CWnd*)>;
BOWRIGHTWIZARD_EXPORT void SetBOPropertyQuestion(BOPropertyQuestion question);

} // namespace bowright
