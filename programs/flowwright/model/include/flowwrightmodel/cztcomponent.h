// CZTComponent: the data every symbol and link carries that does not depend
// on the drawing (UID, label, description, kind, type name) and the state of
// a find or replace pass over it. The symbol and link bases embed one and
// implement IZTComponent by forwarding to it.
#pragma once

#include <flowwrightmodel/flowwrightmodel_export.h>
#include <flowwrightmodel/iztcomponent.h>

#include <afx/cobject.h>
#include <afx/cstring.h>

namespace flowwright {

class FLOWWRIGHTMODEL_EXPORT CZTComponent : public CObject {
    DECLARE_SERIAL(CZTComponent)
public:
    CZTComponent() = default;
    explicit CZTComponent(IZTComponent* pOwner) : m_pOwner(pOwner) {}
    ~CZTComponent() override;

    // The symbol or link that embeds this data (not owned).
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
    void SetUID(long nUID) { m_nUID = nUID; }
    // Makes sure the component has a UID, taking the host generator's next
    // one when it has none; false (after message 33463) when no UID is left
    // or there is no host: the caller then refuses the component.
    bool AssignUID();
    // The UID; a component without one takes the next first (0 when none is left).
    long GetUID();
    // The type name, "_" and the UID: "Action_12".
    CString GetName();

    // The text of the component's label for the three display switches: the
    // type name, the UID and the label on lines of their own (a label shown
    // after another part has its line breaks made blanks); a link showing
    // one part gets a line break after it. Empty means the label is hidden.
    CString ComposeLabelText(bool bShowType, bool bShowUID, bool bShowLabel);
    // Replaces the owner's labels by one new label (below the owner's centre
    // by the label offset, a link's at its middle) showing what the flags ask for.
    void CreateLabel(bool bShowType, bool bShowUID, bool bShowLabel);
    // Sets the label's text (ComposeLabelText), sizes it to the text and hides it when empty.
    void SetLabelText(CODTextComponent* pLabel, bool bShowType, bool bShowUID, bool bShowLabel);
    // Loads the defaults and switches off the owner's rotation; true.
    bool InitDefaults();
    // The document of the model that holds the owner, or null.
    CFlowwrightDoc* GetDocument() const;
    // Appends the dump block: a dash line, then UID, LABEL and DESCRIPTION.
    void DumpText(CString& strText);

    // Find and replace.
    void ResetSearch();
    bool FindNext(FindReplaceParams& params, int nFieldAfterDescription);
    bool FindInText(CString& strField, FindReplaceParams& params, int nNextField, bool bApply);
    void ReplaceAll(CString& strField, FindReplaceParams& params, bool bApply);
    bool HasHit() const { return m_bHit; }
    void ClearHit() { m_bHit = false; }
    void GetSearchState(int& nField, int& nHitStart, int& nHitEnd) const;
    bool IsSearchDone() const { return m_bSearchDone; }
    void SetSearchDone() { m_bSearchDone = true; }
    void AdvanceSearchPos(int nDelta) { m_nHitEnd += nDelta; }
    int GetSearchField() const { return m_nSearchField; }

    // Version word 3, label and description; reading skips the version
    // word and drops an archive error quietly.
    void Serialize(CArchive& ar) override;

private:
    long m_nUID = 0;
    CString m_strLabel;
    CString m_strDescription;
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

} // namespace flowwright
