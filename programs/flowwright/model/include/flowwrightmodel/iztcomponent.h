// IZTComponent, the interface every symbol and link of a Flowwright diagram
// implements, with Flowwright's kind numbers.
#pragma once

#include <flowwrightmodel/flowwrightmodel_export.h>

#include <suitecomponentdata/componentrecords.h>

#include <afx/cstring.h>

class CODTextComponent;

namespace flowwright {

class CFlowwrightDoc;

// Kind numbers of the symbols and links (7 and 8 are not used).
enum EComponentKind : int {
    kKindStart = 1,
    kKindEndSuccess = 2,
    kKindEndFailure = 3,
    kKindBreak = 4,
    kKindAction = 5,
    kKindServiceCall = 6,
    kKindJoin = 9,
    kKindSubDiagram = 10,
    kKindIterator = 11,
    kKindDecision = 12,
    kKindSplit = 13,
    kKindLinkTransition = 14,
    kKindLinkService = 15
};

// True for the two link kinds.
inline bool IsLinkKind(int nKind)
{
    return nKind == kKindLinkTransition || nKind == kKindLinkService;
}

// The class record and the common search fields: the shared component records.
using suite::ComponentInfo;
using enum suite::ESearchField;

// The parameters of a find or replace pass, owned by the controller.
struct FindReplaceParams : suite::FindReplaceParams {};

class FLOWWRIGHTMODEL_EXPORT IZTComponent {
public:
    virtual ~IZTComponent();

    virtual int GetKind() = 0;
    virtual CString GetTypeName() = 0;
    virtual long GetUID() = 0;
    virtual CString GetName() = 0;
    virtual CString GetLabel() = 0;
    virtual CString GetDescription() = 0;
    // Replaces the component's labels by one showing what the flags ask for.
    virtual void CreateLabel(bool bShowType, bool bShowUID, bool bShowLabel) = 0;
    // Composes the label's text for the flags; an empty text hides the label.
    virtual void SetLabelText(CODTextComponent* pLabel, bool bShowType, bool bShowUID, bool bShowLabel) = 0;
    virtual void SetUID(long nUID) = 0;
    virtual void SetLabel(const CString& strLabel) = 0;
    virtual void SetDescription(const CString& strDescription) = 0;
    virtual void ApplyColors() = 0;
    virtual const ComponentInfo& GetComponentInfo() = 0;
    virtual bool HasHit() = 0;
    virtual void ClearHit() = 0;
    // The search field, the hit's start and one past its end.
    virtual void GetSearchState(int& nField, int& nHitStart, int& nHitEnd) = 0;
    virtual void DumpText(CString& strText) = 0;
    virtual void ResetSearch() = 0;
    virtual bool IsSearchDone() = 0;
    virtual bool FindInText(CString& strField, FindReplaceParams& params, int nNextField, bool bApply) = 0;
    virtual bool FindNext(FindReplaceParams& params, int nFieldAfterDescription) = 0;
    virtual void AdvanceSearchPos(int nDelta) = 0;
    virtual void SetSearchDone() = 0;
    // The document of the diagram that holds the component.
    virtual CFlowwrightDoc* GetDocument() = 0;
    virtual int GetSearchField() = 0;
};

} // namespace flowwright
