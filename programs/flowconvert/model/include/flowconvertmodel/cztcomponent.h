// CZTComponent: the data every symbol and link carries besides its drawing
// (the shared component data: label, description, kind, type name, label
// offset, find and replace state) and its document. The symbol and link
// bases embed one and implement IZTComponent by forwarding to it. The
// identifier is the diagram kit's id of the owner: there is no id field.
#pragma once

#include <flowconvertmodel/flowconvertmodel_export.h>
#include <flowconvertmodel/iztcomponent.h>

#include <suitecomponentdata/ccomponentdata.h>

#include <afx/cobject.h>
#include <afx/cstring.h>

class CODComponent;

namespace flowconvert {

class FLOWCONVERTMODEL_EXPORT CZTComponent : public CObject, public suite::CComponentData {
    DECLARE_SERIAL(CZTComponent)
public:
    CZTComponent() : CComponentData(kKindStart) {}
    explicit CZTComponent(IZTComponent* pOwner) : CComponentData(kKindStart, pOwner) {}
    ~CZTComponent() override;

    // The owner's kit id.
    long GetUID() override;
    IScnDocument* GetDocument() const { return m_pDocument; }
    void SetDocument(IScnDocument* pDocument) { m_pDocument = pDocument; }

    // Replaces the owner's label by a new one, moved down by the label
    // offset, showing what the switches ask for. The owner keeps its id.
    void CreateLabel(bool bShowType, bool bShowID, bool bShowLabel);

    // Schema word 3, label, description.
    void Serialize(CArchive& ar) override;

protected:
    // The owner is not rotatable.
    void OnDefaultsLoaded() override;
    bool IsLinkKind(int nKind) const override;
    // The labels of start and service-call nodes are made from other settings.
    bool IsLabelMadeElsewhere(int nKind) const override;

private:
    CODComponent* OwnerComponent() const;

    IScnDocument* m_pDocument = nullptr;
};

} // namespace flowconvert

// The IZTComponent operations of a class that embeds its data as
// m_component; the symbol and link bases declare them with this and define
// them in one place each.
#define FLOWCONVERT_IZTCOMPONENT_OVERRIDES                                                                             \
    int GetKind() override;                                                                                            \
    CString GetTypeName() override;                                                                                    \
    long GetUID() override;                                                                                            \
    CString GetName() override;                                                                                        \
    CString GetLabel() override;                                                                                       \
    CString GetDescription() override;                                                                                 \
    void CreateLabel(bool bShowType, bool bShowID, bool bShowLabel) override;                                          \
    void SetLabelText(CODTextComponent* pLabel, bool bShowType, bool bShowID, bool bShowLabel) override;               \
    void SetLabel(const CString& strLabel) override;                                                                   \
    void SetDescription(const CString& strDescription) override;                                                       \
    bool HasHit() override;                                                                                            \
    void ClearHit() override;                                                                                          \
    void GetSearchState(int& nField, int& nHitStart, int& nHitEnd) override;                                           \
    void DumpText(CString& strText) override;                                                                          \
    void ResetSearch() override;                                                                                       \
    bool IsSearchDone() override;                                                                                      \
    bool FindInText(CString& strField, FindReplaceParams& params, int nNextField, bool bApply) override;               \
    bool FindNext(FindReplaceParams& params, int nFieldAfterDescription) override;                                     \
    void AdvanceSearchPos(int nDelta) override;                                                                        \
    void SetSearchDone() override;                                                                                     \
    IScnDocument* GetDocument() override;                                                                              \
    void SetDocument(IScnDocument* pDocument) override;                                                                \
    int GetSearchField() override;
