// CZTComponent: the data every symbol and link carries besides its drawing
// (label, description, document, kind, type name, label offset) and the
// state of a find or replace pass over it. The symbol and link bases embed
// one and implement IZTComponent by forwarding to it. The identifier is the
// diagram kit's id of the owner: there is no id field.
#pragma once

#include <flowconvertmodel/flowconvertmodel_export.h>
#include <flowconvertmodel/iztcomponent.h>

#include <afx/cobject.h>
#include <afx/cstring.h>

class CODComponent;

namespace flowconvert {

class FLOWCONVERTMODEL_EXPORT CZTComponent : public CObject {
    DECLARE_SERIAL(CZTComponent)
public:
    CZTComponent() = default;
    explicit CZTComponent(IZTComponent* pOwner) : m_pOwner(pOwner) {}
    ~CZTComponent() override;

    void SetOwner(IZTComponent* pOwner) { m_pOwner = pOwner; }
    IZTComponent* GetOwner() const { return m_pOwner; }

    // Takes kind, type name and label offset from the owner's record, once.
    void LoadDefaults();
    int GetKind();
    CString GetTypeName();
    int GetLabelOffset();
    CString GetLabel() const { return m_strLabel; }
    CString GetDescription() const { return m_strDescription; }
    void SetLabel(const CString& strLabel) { m_strLabel = strLabel; }
    void SetDescription(const CString& strDescription) { m_strDescription = strDescription; }
    // The owner's kit id.
    long GetUID() const;
    CString GetName();
    IScnDocument* GetDocument() const { return m_pDocument; }
    void SetDocument(IScnDocument* pDocument) { m_pDocument = pDocument; }

    // The label text for the three display switches: the type name, the id
    // and the label each on a line of its own (a label after another part
    // has its line breaks made blanks); a link showing one part gets a line
    // break after it. Empty hides the label.
    CString ComposeLabelText(bool bShowType, bool bShowID, bool bShowLabel);
    // Replaces the owner's label by a new one, moved down by the label
    // offset, showing what the switches ask for. The owner keeps its id.
    void CreateLabel(bool bShowType, bool bShowID, bool bShowLabel);
    void SetLabelText(CODTextComponent* pLabel, bool bShowType, bool bShowID, bool bShowLabel);
    // Appends the dump block: a dash line, then UID, LABEL and DESCRIPTION.
    void DumpText(CString& strText);

    // Find and replace.
    void ResetSearch();
    bool FindNext(FindReplaceParams& params, int nFieldAfterDescription);
    bool FindInText(CString& strField, FindReplaceParams& params, int nNextField, bool bApply);
    bool HasHit() const { return m_bHit; }
    void ClearHit() { m_bHit = false; }
    void GetSearchState(int& nField, int& nHitStart, int& nHitEnd) const;
    bool IsSearchDone() const { return m_bSearchDone; }
    void SetSearchDone() { m_bSearchDone = true; }
    void AdvanceSearchPos(int nDelta) { m_nHitEnd += nDelta; }
    int GetSearchField() const { return m_nSearchField; }

    // Schema word 3, label, description.
    void Serialize(CArchive& ar) override;

private:
    CODComponent* OwnerComponent() const;
    void ReplaceAll(CString& strField, FindReplaceParams& params, bool bApply);

    CString m_strLabel;
    CString m_strDescription;
    IScnDocument* m_pDocument = nullptr;
    IZTComponent* m_pOwner = nullptr;
    int m_nKind = kKindStart;
    CString m_strTypeName;
    bool m_bDefaultsLoaded = false;
    int m_nLabelOffset = 0;
    bool m_bSearchDone = false;
    bool m_bHit = false;
    int m_nSearchField = kSearchLabel;
    int m_nHitStart = -1;
    int m_nHitEnd = -1;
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
