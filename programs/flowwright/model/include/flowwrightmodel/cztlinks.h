// The two link kinds: the transition link, a normal transition with an
// optional guard condition or an exception link named by its exception,
// which takes both from the decision branch it leaves and takes part in
// moving decision branches; and the service link from an action to a
// service call, which carries the service call as its child.
#pragma once

#include <flowwrightmodel/cztlink.h>
#include <flowwrightmodel/flowwrightmodel_export.h>

#include <afx/cstring.h>

namespace flowwright {

class CZTSymDecision;
class CZTSymServiceCall;

class FLOWWRIGHTMODEL_EXPORT CZTLinkTransition : public CZTLink {
    DECLARE_SERIAL(CZTLinkTransition)
public:
    CZTLinkTransition();
    ~CZTLinkTransition() override;

    static const ComponentInfo s_info;
    const ComponentInfo& GetComponentInfo() override { return s_info; }
    void ApplyColors() override;
    void DumpText(CString& strText) override;
    bool FindNext(FindReplaceParams& params, int nFieldAfterDescription) override;
    void Serialize(CArchive& ar) override;
    void OnConnect(CODPortComponent* pOwnPort, CODPortComponent* pOther) override;
    // Records the branch an end leaves in swap mode, then the kit's move.
    void BeginMoveEnd(End end) override;
    // In swap mode, onto another port of the recorded decision: a branch move.
    BOOL AttachEnd(End end, CODPortComponent* pPort) override;

    bool IsFromDecision() const;
    // The move recorded by BeginMoveEnd (for the decision's test): the
    // moving end, and the decision and its port, found again by their id in
    // the model (null once the decision left it).
    CODPortComponent* GetPendingEnd() const { return m_pPendingEnd; }
    CZTSymDecision* GetPendingDecision() const;

    bool m_bNormal = true;
    CString m_strCondition;

private:
    void ClearPendingMove();
    CODPortComponent* GetPendingPort() const;
    CODPortComponent* m_pPendingEnd = nullptr; // one of the link's own ends
    DWORD m_nPendingDecisionId = 0;
    int m_nPendingPortIndex = -1;
};

class FLOWWRIGHTMODEL_EXPORT CZTLinkService : public CZTLink {
    DECLARE_SERIAL(CZTLinkService)
public:
    static const ComponentInfo s_info;
    const ComponentInfo& GetComponentInfo() override { return s_info; }
    void ApplyColors() override;
    void ShowDisconnected() override;
    bool BuildLine(bool bOrthogonal, const CPoint* pPoints, int nCount) override;
    void Serialize(CArchive& ar) override;
    // The first service-call child, when it is the link's target; else null.
    CZTSymServiceCall* GetTargetServiceCall() const;
};

} // namespace flowwright
