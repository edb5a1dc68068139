// CComponentData: what every symbol and link of a collaboration diagram
// carries besides its drawing, in both generations of the diagram editor:
// the label and description, the kind, type name and label offset of its
// class record, the state of a find or replace pass over its texts, and the
// symbol or link that embeds it. A program's component data derives from
// it and says what differs: the component's identifier, which kinds are
// links, and which labels are made from other settings.
#pragma once

#include <suitecomponentdata/componentrecords.h>
#include <suitecomponentdata/suitecomponentdata_export.h>

#include <afx/cstring.h>

class CODTextComponent;
class CPoint;

namespace suite {

class IComponent;

class SUITECOMPONENTDATA_EXPORT CComponentData {
public:
    virtual ~CComponentData();

    // The symbol or link that embeds this data (not owned).
    void SetOwner(IComponent* pOwner) { m_pOwner = pOwner; }
    IComponent* GetOwner() const { return m_pOwner; }

    // Takes kind, type name and label offset from the owner's record, once
    // there is an owner.
    void LoadDefaults();
    int GetKind();
    CString GetTypeName();
    int GetLabelOffset();
    CString GetLabel() const { return m_strLabel; }
    CString GetDescription() const { return m_strDescription; }
    void SetLabel(const CString& strLabel) { m_strLabel = strLabel; }
    void SetDescription(const CString& strDescription) { m_strDescription = strDescription; }
    // The component's identifier.
    virtual long GetUID() = 0;
    // The type name, "_" and the identifier: "Action_12".
    CString GetName();

    // The label text for the three display switches: the type name, the
    // identifier and the label each on a line of its own (a label after
    // another part has its line breaks made blanks); a link showing one part
    // gets a line break after it. Empty hides the label.
    CString ComposeLabelText(bool bShowType, bool bShowID, bool bShowLabel);
    // Sets the label's text (ComposeLabelText), sizes it to the text and
    // hides it when empty.
    void SetLabelText(CODTextComponent* pLabel, bool bShowType, bool bShowID, bool bShowLabel);
    // Appends the dump block: a dash line, then UID, LABEL and DESCRIPTION.
    void DumpText(CString& strText);

    // Find and replace: the label, then the description, then the field
    // given (a program's own fields follow through FindInText).
    void ResetSearch();
    bool FindNext(FindReplaceParams& params, int nFieldAfterDescription);
    // The next hit in the field after the last one; none moves the search to
    // nNextField. A replace-all pass replaces every hit at once, left to
    // right without overlap, and counts them; bApply false counts only.
    bool FindInText(CString& strField, FindReplaceParams& params, int nNextField, bool bApply);
    bool HasHit() const { return m_bHit; }
    void ClearHit() { m_bHit = false; }
    // The search field, the hit's start and one past its end.
    void GetSearchState(int& nField, int& nHitStart, int& nHitEnd) const;
    bool IsSearchDone() const { return m_bSearchDone; }
    void SetSearchDone() { m_bSearchDone = true; }
    void AdvanceSearchPos(int nDelta) { m_nHitEnd += nDelta; }
    int GetSearchField() const { return m_nSearchField; }

    // A new, empty label about the anchor, editable in place and drawn
    // without a fill; the caller gives it to its owner.
    static CODTextComponent* NewLabel(const CPoint& anchor);

protected:
    // nDefaultKind is the kind until the owner's record is read.
    explicit CComponentData(int nDefaultKind, IComponent* pOwner = nullptr) : m_pOwner(pOwner), m_nKind(nDefaultKind) {}

    // The owner's class record; null while there is no owner.
    virtual const ComponentInfo* OwnerInfo() const;
    // Called once the record is read.
    virtual void OnDefaultsLoaded() {}
    virtual bool IsLinkKind(int nKind) const = 0;
    // Whether the kind's label is made from other settings: a replace pass
    // counts in it but changes nothing.
    virtual bool IsLabelMadeElsewhere(int nKind) const = 0;

    IComponent* m_pOwner;
    CString m_strLabel;
    CString m_strDescription;

private:
    void ReplaceAll(CString& strField, FindReplaceParams& params, bool bApply);

    int m_nKind;
    CString m_strTypeName;
    bool m_bDefaultsLoaded = false;
    int m_nLabelOffset = 0;
    bool m_bSearchDone = false;
    bool m_bHit = false;
    int m_nSearchField = kSearchLabel;
    int m_nHitStart = -1;
    int m_nHitEnd = -1;
};

} // namespace suite
