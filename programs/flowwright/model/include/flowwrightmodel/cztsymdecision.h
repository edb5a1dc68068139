// CZTSymDecision: the decision node: one input port and seven numbered
// branch ports. The decision keeps the transition links at its branches in
// step with the branch definitions, tracks the link that feeds its input
// (a decision and its branches count as connected only while that link is),
// and moves a branch, definition and link together, to another branch port.
#pragma once

#include <flowwrightmodel/cztsymbol.h>
#include <flowwrightmodel/flowwrightmodel_export.h>

#include <afx/cstring.h>

#include <vector>

namespace flowwright {

class CZTLinkTransition;

// One branch of a decision.
struct CDecisionBranchInfo {
    enum { kNotUsed = 0, kNormal = 1, kException = 2, kDefault = 3 };
    int m_nType = kNotUsed;
    CString m_strCondition; // a normal branch's condition, an exception branch's exception
    CString m_strComment;   // the description of the branch's link
    CString m_strLabel;     // the label of the branch's link
    CString m_strLinkID;    // the link as the template document names it
};

class FLOWWRIGHTMODEL_EXPORT CZTSymDecision : public CZTSymbol {
    DECLARE_SERIAL(CZTSymDecision)
public:
    static constexpr int kBranchCount = 7;
    CZTSymDecision();

    static const ComponentInfo s_info;
    const ComponentInfo& GetComponentInfo() override { return s_info; }
    bool InitSymbol() override;
    void SetupPorts() override;
    // The label above the diamond, raised where its text would cover the
    // input port at the top.
    void CreateLabel(bool bShowType, bool bShowUID, bool bShowLabel) override;
    void SetLabelText(CODTextComponent* pLabel, bool bShowType, bool bShowUID, bool bShowLabel) override;
    void ApplyColors() override;
    bool FindNext(FindReplaceParams& params, int nFieldAfterDescription) override;
    void Serialize(CArchive& ar) override;

    bool HasConnectedInput() const;
    CZTLinkTransition* GetIncomingLink() const { return m_pIncomingLink; }
    void SetIncomingLink(CZTLinkTransition* pLink) { m_pIncomingLink = pLink; }
    void SetOutlineColor(DWORD lineColor);
    void ApplyBranchColors();
    void SetShowUnusedPorts(bool bShow);
    bool GetShowUnusedPorts() const { return m_bShowUnusedPorts; }
    void RefreshOtherLinks(CODPortComponent* pPort);
    void ApplyBranchesToLinks();
    bool SwapBranches(CODPortComponent* pOldPort, CODPortComponent* pNewPort, CZTLinkTransition* pLink,
                      CODPortComponent* pLinkEnd);
    // Swap mode: the model's port-swap flag, or Alt held down.
    bool IsSwapMode() const;

    // The kit's connection test and notices.
    BOOL AcceptConnection(const CODPortComponent* pOwnPort, const CODPortComponent* pOther) const override;
    void OnConnect(CODPortComponent* pOwnPort, CODPortComponent* pOther) override;
    void OnDisconnect(CODPortComponent* pOwnPort, CODPortComponent* pOther) override;

    // Branch i (1 to 7) is entry i - 1.
    std::vector<CDecisionBranchInfo> m_branches;

private:
    void KeepLabelClearOfInput(CODTextComponent* pLabel);

    CZTLinkTransition* m_pIncomingLink = nullptr;
    bool m_bShowUnusedPorts = false;
};

} // namespace flowwright
