// CZTLink: the base of the two link kinds of a Flowwright diagram: a
// diagram-kit link that carries the component data and implements
// IZTComponent over it. It decides which port a link end may attach to,
// colours connected and disconnected links (and the branches of a decision
// it feeds), builds its line, and carries the business-object probe: a flag,
// its GUI property, the UIDs of the elements the template writer inserts,
// and a small square marker near the link's end.
#pragma once

#include <flowwrightmodel/cztcomponent.h>
#include <flowwrightmodel/flowwrightmodel_export.h>
#include <flowwrightmodel/iztcomponent.h>

#include <afx/cstring.h>
#include <diagramkit/odcomponent.h>

#include <memory>
#include <vector>

class CArchive;

namespace flowwright {

class CGUIProperty;
class CZTSymDecision;

class FLOWWRIGHTMODEL_EXPORT CZTLink : public CODLinkComponent, public IZTComponent {
    DECLARE_SERIAL(CZTLink)
public:
    CZTLink();
    ~CZTLink() override;

    // Both ends attached: the colours, then the decision fed.
    virtual void OnConnected();
    // The line in the disconnected-link colour.
    virtual void ShowDisconnected();
    // The line through the points (orthogonal or free) with an arrow at its target.
    virtual bool BuildLine(bool bOrthogonal, const CPoint* pPoints, int nCount);
    // Defaults, UID, line width, colours; false refuses the link.
    virtual bool InitLink();

    // Both ends attached, a source decision counting only with a connected input.
    bool IsConnected() const;
    bool TargetIsDecision() const;

    // The business-object probe (active only when the target is no decision).
    bool HasBOProbe() const;
    void SetBOProbe(bool bProbe) { m_bBOProbe = bProbe; }
    bool GetBOProbeFlag() const { return m_bBOProbe; }
    CGUIProperty* GetBOProbeProperty();
    void SetBOProbeProperty(CGUIProperty* pProperty);
    CString GetBOProbePropertyName();
    void SetBOProbeAttribute(const CString& strAttribute);
    CString GetBOProbeAttribute() const { return m_strBOProbeAttribute; }
    // A new default probe property, owned by the caller.
    CGUIProperty* CreateBOProbeProperty();
    void ColorProbeMarker();
    void PlaceBOProbeMarker();
    // The route changed (a vertex edited, an end moved or following its
    // port): the label and a probe marker there already go with it.
    void PlaceLabel() override;
    // The marker (the first rectangle child), or null.
    CODRectComponent* GetProbeMarker() const;

    // A decision at the target shows connected or not, with its other branches.
    void UpdateTargetDecision(bool bConnected);
    // A two-point line between the ports (the ends' points when free).
    void RebuildLine();
    // Sets the label and, where labels show, composes the label's text again.
    void SetLabelAndRefresh(const CString& strLabel);

    CZTComponent& GetComponentData() { return m_component; }
    static const ComponentInfo s_info;

    // IZTComponent, forwarded to the component data.
    int GetKind() override;
    CString GetTypeName() override;
    long GetUID() override;
    CString GetName() override;
    CString GetLabel() override;
    CString GetDescription() override;
    void CreateLabel(bool bShowType, bool bShowUID, bool bShowLabel) override;
    void SetLabelText(CODTextComponent* pLabel, bool bShowType, bool bShowUID, bool bShowLabel) override;
    void SetUID(long nUID) override;
    void SetLabel(const CString& strLabel) override;
    void SetDescription(const CString& strDescription) override;
    void ApplyColors() override {}
    const ComponentInfo& GetComponentInfo() override { return s_info; }
    bool HasHit() override;
    void ClearHit() override;
    void GetSearchState(int& nField, int& nHitStart, int& nHitEnd) override;
    void DumpText(CString& strText) override;
    void ResetSearch() override;
    bool IsSearchDone() override;
    bool FindInText(CString& strField, FindReplaceParams& params, int nNextField, bool bApply) override;
    bool FindNext(FindReplaceParams& params, int nFieldAfterDescription) override;
    void AdvanceSearchPos(int nDelta) override;
    void SetSearchDone() override;
    CFlowwrightDoc* GetDocument() override;
    int GetSearchField() override;

    // The kit's connection test of a link end against a symbol's port.
    BOOL AcceptConnection(const CODPortComponent* pOwnPort, const CODPortComponent* pOther) const override;
    void OnConnect(CODPortComponent* pOwnPort, CODPortComponent* pOther) override;
    void OnDisconnect(CODPortComponent* pOwnPort, CODPortComponent* pOther) override;
    // The kit's part, the component data, a version word 3 (the probe is
    // the template document's).
    void Serialize(CArchive& ar) override;

    // The probe's watched units and the UIDs the template writer takes (-1 until then).
    std::vector<CString> m_probeUnits;
    long m_nBOProbeNodeUID = -1;
    long m_nBOProbeLinkUID = -1;

protected:
    void OnMoved(int dx, int dy) override;
    static void RedrawComponent(CODComponent* pComp);
    // The decision fed at its port shows connected or not, with its other links.
    static void UpdateDecision(CZTSymDecision* pDecision, CODPortComponent* pFedPort, bool bConnected);

    CZTComponent m_component;
    bool m_bBOProbe = false;
    CString m_strBOProbeAttribute;
    std::unique_ptr<CGUIProperty> m_pBOProbeProperty;
};

} // namespace flowwright
