// CZTSymbol: the base of every node of a Flowwright diagram: a diagram-kit
// symbol drawn from the library's drawing resources that carries the
// component data (CZTComponent) and implements IZTComponent over it. It
// hangs the port attributes that decide which links may end where, limits a
// symbol other than a decision to one outgoing transition, recolours its
// links and paints its drawing in its kind's colours. Also the helpers on
// any kit component the kinds share, and the pair lists of the archive form.
#pragma once

#include <flowwrightmodel/cztcomponent.h>
#include <flowwrightmodel/flowwrightmodel_export.h>
#include <flowwrightmodel/iztcomponent.h>

#include <afx/cstring.h>
#include <diagramkit/odcomponent.h>

#include <vector>

class CArchive;

namespace flowwright {

class CPortAttrib;

// An attribute name paired with a variable name (a correlation set's entry).
struct CCorrelationAttribute {
    CString m_strAttribute;
    CString m_strVariable;
    bool operator==(const CCorrelationAttribute& o) const
    {
        return m_strAttribute == o.m_strAttribute && m_strVariable == o.m_strVariable;
    }
};
using CCorrelationAttributeArray = std::vector<CCorrelationAttribute>;

class FLOWWRIGHTMODEL_EXPORT CZTSymbol : public CODSymbolComponent, public IZTComponent {
    DECLARE_SERIAL(CZTSymbol)
public:
    CZTSymbol();
    ~CZTSymbol() override;

    // The drawing of the class's shape resource; false when there is none.
    virtual bool CreateShape();
    // The common set-up of a new symbol: defaults, UID, ports, colours.
    // False (the symbol is refused) when the defaults fail or no UID is left.
    virtual bool InitSymbol();
    // Hangs the kind's port attributes on its ports. Part of InitSymbol, and
    // run again when a symbol is read, since a port's attribute is made anew.
    virtual void SetupPorts() {}

    // Makes the port's attribute (owned by the port) with the three values.
    static void SetPortAttributes(CODPortComponent* pPort, bool bIsInput, bool bIsServicePort,
                                  const CString& strAcceptedSources);
    // Colours every shape of the component's drawing, walking into groups.
    static void PaintShape(CODComponent* pComp, DWORD lineColor, DWORD fillColor);
    // Shows every Flowwright link of the symbol disconnected, or recolours them.
    void ShowLinksDisconnected();
    void RefreshLinkColors();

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

    // The kit's connection test: a symbol other than a decision is the
    // source of at most one transition link.
    BOOL AcceptConnection(const CODPortComponent* pOwnPort, const CODPortComponent* pOther) const override;
    // The kit's part, the component data, a version word 3.
    void Serialize(CArchive& ar) override;

protected:
    // Redraws a component of the symbol's model.
    static void RedrawComponent(CODComponent* pComp);

    CZTComponent m_component;
};

// The Flowwright interface of a kit component, or null.
inline IZTComponent* GetZTComponent(CODComponent* pComp)
{
    return dynamic_cast<IZTComponent*>(pComp);
}
// The attribute a symbol's port carries, or null.
FLOWWRIGHTMODEL_EXPORT CPortAttrib* GetPortAttrib(const CODPortComponent* pPort);
// The kit type text (property 340) and name text (property 350) of a component.
FLOWWRIGHTMODEL_EXPORT CString GetComponentTypeName(const CODComponent* pComp);
FLOWWRIGHTMODEL_EXPORT CString GetKitComponentName(const CODComponent* pComp);
// A list of string pairs: the count, then each pair's two strings. Reading
// trims both strings; a count of 0 keeps the list; more than 4,096 pairs is
// an archive error.
FLOWWRIGHTMODEL_EXPORT void WritePairList(CArchive& ar, const CCorrelationAttributeArray& list);
FLOWWRIGHTMODEL_EXPORT void ReadPairList(CArchive& ar, CCorrelationAttributeArray& list);

} // namespace flowwright
