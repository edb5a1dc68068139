// IZTComponent, the interface every symbol and link of a converter diagram
// implements, with the kind numbers the server diagram knows and the search
// fields of some classes.
#pragma once

#include <flowconvertmodel/flowconvertmodel_export.h>

#include <suitecomponentdata/componentrecords.h>
#include <suitecomponentdata/icomponent.h>

#include <afx/cstring.h>

namespace flowconvert {

class IScnDocument;

// Kind numbers written to the server diagram (6 to 8 are not used).
enum EComponentKind : int {
    kKindStart = 1,
    kKindEndSuccess = 2,
    kKindEndFailure = 3,
    kKindAction = 4,
    kKindServiceCall = 5,
    kKindSubDiagram = 9,
    kKindIterator = 10,
    kKindLinkTransition = 11,
    kKindLinkService = 12
};

inline bool IsLinkKind(int nKind)
{
    return nKind == kKindLinkTransition || nKind == kKindLinkService;
}

// The class record and the search fields every component has: the shared
// component records.
using suite::ComponentInfo;
using enum suite::ESearchField;

// The search fields of some classes, after the common ones.
inline constexpr int kSearchCode = 3;
inline constexpr int kSearchCondition = 4;
inline constexpr int kSearchBusObj = 5;
inline constexpr int kSearchVariable = 6;
inline constexpr int kSearchRegBusObj = 7;
inline constexpr int kSearchCmpBusObj = 8;

// The parameters of a find or replace pass, owned by the caller.
struct FindReplaceParams : suite::FindReplaceParams {};

// The shared component interface, with the find steps over the converter's
// search record and the document that holds the component. The identifier is
// the diagram kit's id of the component: its identifier everywhere.
class FLOWCONVERTMODEL_EXPORT IZTComponent : public suite::IComponent {
public:
    ~IZTComponent() override;

    virtual bool FindInText(CString& strField, FindReplaceParams& params, int nNextField, bool bApply) = 0;
    virtual bool FindNext(FindReplaceParams& params, int nFieldAfterDescription) = 0;
    virtual IScnDocument* GetDocument() = 0;
    virtual void SetDocument(IScnDocument* pDocument) = 0;
};

} // namespace flowconvert
