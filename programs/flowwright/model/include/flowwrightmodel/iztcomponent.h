// IZTComponent, the interface every symbol and link of a Flowwright diagram
// implements, with Flowwright's kind numbers.
#pragma once

#include <flowwrightmodel/flowwrightmodel_export.h>

#include <suitecomponentdata/componentrecords.h>
#include <suitecomponentdata/icomponent.h>

#include <afx/cstring.h>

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

// The shared component interface, with the find steps over Flowwright's
// search record, the UID set from outside, the colours and the document.
class FLOWWRIGHTMODEL_EXPORT IZTComponent : public suite::IComponent {
public:
    ~IZTComponent() override;

    virtual void SetUID(long nUID) = 0;
    virtual void ApplyColors() = 0;
    virtual bool FindInText(CString& strField, FindReplaceParams& params, int nNextField, bool bApply) = 0;
    virtual bool FindNext(FindReplaceParams& params, int nFieldAfterDescription) = 0;
    // The document of the diagram that holds the component.
    virtual CFlowwrightDoc* GetDocument() = 0;
};

} // namespace flowwright
