// The discovery wizard's sheet and page bases: CWizard (a resizable,
// modeless wizard sheet that tells its owner when it has closed), CWzDialog
// (a page that counts progress and runs agent calls under its wait window)
// and CGenerateWizard, the six-page wizard that generates business object
// definitions through a discovery agent: its agent, the agent's properties,
// the saved profiles of them, the generated text and how it closes.
#pragma once

#include <bowrightwizard/bowrightwizard_export.h>

#include <srvlink2/agentproperty.h>
#include <srvlink2/crzpxklistener.h>

#include <utils/sizinglist.h>

#include <afx/cbutton.h>
#include <afx/cpropertysheet.h>
#include <afx/cstring.h>
#include <afx/cstringarray.h>

#include <memory>
#include <vector>

class CClientFrameWork;
class CMessageWnd;

namespace srvlink2 {
class CRZPXKAgent;
}

namespace bowright {

class CBOImpExp;
class CGenerateWizard;

// The wizard's window messages.
inline constexpr UINT WM_BR_CLOSEWIZARD = 1429;   // to the owner: the wizard closed; lParam the sheet
inline constexpr UINT WM_BR_WIZCLOSE = 1430;      // to the sheet: close; wParam 1 after Finish, 2 for Cancel
inline constexpr UINT WM_BR_STEPGENERATE = 1431;  // page 5 to itself: generate
inline constexpr UINT WM_BR_STEPTIMEOUT = 1432;   // page 5 to itself: the agent has not answered in time
inline constexpr UINT WM_BR_AGENTDOWN = 1433;     // to the sheet: the agent's connection ended
inline constexpr UINT WM_BR_STEPREQUESTED = 1434; // page 5 to itself: the generation request's result in wParam
inline constexpr UINT WM_BR_TASKDONE = 1440;      // a page's agent task to the wait window: it has ended
inline constexpr UINT WM_BR_STEPFETCHED = 1439;   // page 5 to itself: the delivered content is fetched

// The sheet's button ids.
inline constexpr UINT kWizBack = 12323;
inline constexpr UINT kWizNext = 12324;
inline constexpr UINT kWizFinish = 12325;

class BOWRIGHTWIZARD_EXPORT CWizard : public CPropertySheet {
    DECLARE_DYNAMIC(CWizard)
public:
    CWizard(LPCTSTR pszCaption, CWnd* pOwner, UINT nFirstPage);
    ~CWizard() override;

    virtual void Init();
    // Lets the owner know (WM_BR_CLOSEWIZARD) that the wizard has closed.
    virtual void Close();
    virtual INT_PTR RunModal() { return DoModal(); }

    // Adds the pages up to the first null entry; its index, -1 for no array, 0 when all were added.
    int AddPages(CPropertyPage** pPages, int nCount);
    // Enables a button of the table when it is a window; -1.
    int EnableButton(UINT nId, BOOL bEnable);
    CWnd* FindButton(UINT nId) const;
    CWnd* GetOwnerWnd() const { return m_pOwner; }
    BYTE& ClosingFlag() { return m_bClosing; }
    CSizingList& GetSizingList() { return m_sizing; }

    BOOL OnInitDialog() override;
    BOOL Create(CWnd* pParentWnd = nullptr, DWORD dwStyle = static_cast<DWORD>(-1), DWORD dwExStyle = 0) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* pInfo);
    DECLARE_MESSAGE_MAP()

    BYTE m_bClosing = 0;
    CSizingList m_sizing;
    CWnd* m_pOwner = nullptr;
    struct Button {
        CWnd* pWnd = nullptr;
        UINT nId = 0;
    } m_buttons[4];
};

class BOWRIGHTWIZARD_EXPORT CWzDialog : public CPropertyPage {
    DECLARE_DYNAMIC(CWzDialog)
public:
    CWzDialog(UINT nIDTemplate, UINT nIDCaption);
    ~CWzDialog() override;

    // The page's index is not below the progress.
    virtual BOOL IsAtFrontier();
    virtual void OnSheetReady() {}
    // The progress becomes the page's index + 1.
    virtual void MarkDone();
    virtual void SetupSizing();

    CGenerateWizard* GetWizard() const { return m_pSheet; }
    void SetWizard(CGenerateWizard* pSheet) { m_pSheet = pSheet; }
    CMessageWnd* GetWaitWnd() const { return m_pWaitWnd.get(); }
    // Runs a task of the page's wait window (caption string 61726 and the
    // text) and waits for it; its result, or 0xF3DC239A when cancelled.
    // A task kept (bKeep) stays first in the window for a retry. A task that
    // calls the agent over pCalls runs on a thread of the page's and the
    // wait window offers Cancel: a cancel ends the task's calls at once and
    // waits (briefly) for its thread, so the agent may go afterwards.
    DWORD RunTask(UINT (*pfn)(void*), void* pArg, const CString& strText, bool bKeep = false,
                  CClientFrameWork* pCalls = nullptr);

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    void OnCancel() override;
    BOOL OnQueryCancel() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()
    // A size rule for a control of the page: the edges it follows (1 left,
    // 2 right, 4 top, 8 bottom) and the order of its steps.
    void AddSizingRule(CWnd* pControl, UINT nFollow, UINT nSteps);

    BYTE m_bFirstInit = 1;
    bool m_bSizingSet = false; // the rules are made at the first activation, the controls bound by then
    CGenerateWizard* m_pSheet = nullptr;
    CSizingList m_sizing;
    std::unique_ptr<CMessageWnd> m_pWaitWnd;
    BYTE* m_pClosing = nullptr;
};

// A named set of agent property values.
struct BOWRIGHTWIZARD_EXPORT AgentProfile {
    CString m_strName;
    srvlink2::AgentPropArray m_props; // owns its properties
};

class BOWRIGHTWIZARD_EXPORT CGenerateWizard : public CWizard, public srvlink2::IMsgReceiver {
    DECLARE_DYNAMIC(CGenerateWizard)
public:
    // bPages false: a holder of profiles that is never shown (no pages).
    CGenerateWizard(LPCTSTR pszCaption, CWnd* pOwner, UINT nFirstPage = 0, bool bPages = true);
    ~CGenerateWizard() override;

    void Init() override;
    void Close() override;
    virtual int GetProgress() const { return m_nProgress; }
    virtual void SetProgress(int nProgress) { m_nProgress = nProgress; }
    // Writes the generated text to a file the user chooses (page 6 asked for it).
    virtual void SaveGeneratedText(int bAfterFinish);

    const char* GetGeneratedText() const { return m_pszGenerated.get(); }
    void SetGeneratedText(const char* pszText);
    void SetFinishChoices(const CString& strProject, int bSaveToFile, int bCommitOption);
    const CString& GetProject() const { return m_strProject; }

    // Profiles, in the order in which they were first stored.
    AgentProfile* FindProfile(const CString& strName);
    // 1 when a profile of that name took the values, 0 when a new one was appended.
    int StoreProfile(const CString& strName, const srvlink2::AgentPropArray& props);
    CStringArray* GetProfileNames() const;
    bool RemoveProfile(const CString& strName);
    // 0 written, 1 no registry, 2 the key, 3 the file, 4 nothing completed yet.
    int SaveProfileBook(const CString& strProfileKey);
    // The book's text as SaveProfileBook writes it (hidden values sealed).
    CString ProfileBookText();
    BYTE m_bProfilesChanged = 0;

    srvlink2::CRZPXKAgent* GetAgent() const { return m_pAgent; }
    // Takes the agent over (deleting the one held before, once no page's
    // request waits for it); null drops it.
    void SetAgent(srvlink2::CRZPXKAgent* pAgent);
    // The pages' requests still out to the agent end at once, unreported.
    void AbandonAgentRequests();
    srvlink2::AgentPropArray* GetAgentProps() const { return m_pAgentProps; }
    void SetAgentProps(srvlink2::AgentPropArray* pProps) { m_pAgentProps = pProps; }
    CMessageWnd* GetWaitWnd() const { return m_pWaitWnd.get(); }
    CBOImpExp* GetImporter() const { return m_pImporter.get(); }
    // The agent's core object name.
    CString GetAgentName() const override;

    BOOL OnInitDialog() override;

protected:
    afx_msg LRESULT OnWizClose(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnAgentDown(WPARAM wParam, LPARAM lParam);
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()

private:
    bool m_bPages;
    srvlink2::CRZPXKAgent* m_pAgent = nullptr;
    srvlink2::AgentPropArray* m_pAgentProps = nullptr;
    int m_bSaveToFile = 0;
    CString m_strProject;
    int m_bCommitOption = 0;
    std::unique_ptr<CMessageWnd> m_pWaitWnd;
    std::unique_ptr<CBOImpExp> m_pImporter;
    std::unique_ptr<char[]> m_pszGenerated;
    int m_nProgress = 0;
    std::vector<std::unique_ptr<AgentProfile>> m_profiles;
    std::vector<std::unique_ptr<CPropertyPage>> m_pages;
    WPARAM m_nCloseMode = 0;
};

// The agent result message of a code of the agent client.
BOWRIGHTWIZARD_EXPORT CString GetAgentResultMessage(unsigned nCode);

} // namespace bowright
