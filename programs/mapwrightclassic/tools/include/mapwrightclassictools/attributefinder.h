// The find dialog's search over the attributes of every business object
// window, and the attribute links dialog's rows, without their windows.
#pragma once

#include <mapwrightclassictools/mapwrightclassictools_export.h>

#include <afx/cstring.h>

#include <vector>

namespace mapwrightclassic {

class CDataFlow;
class CNativeMapModel;
class CObjMapBODefAttr;

struct FindQuery {
    enum Mode { ByText = 0, WithoutCode = 1 };
    int nMode = ByText;
    CString text;
    bool bInNames = true;
    bool bInCode = false;
    bool bMatchCase = false;
};

// The attributes of all windows (each window's attributes depth first) that
// the query finds, in that order.
MAPWRIGHTCLASSICTOOLS_EXPORT std::vector<CObjMapBODefAttr*> FindAttributes(const CNativeMapModel& model,
                                                                           const FindQuery& query);

// String ids of the links dialog's direction column.
enum : UINT { kIdsLinkArrives = 378, kIdsLinkLeaves = 379 };

struct AttributeLink {
    CDataFlow* pFlow = nullptr;
    CString otherEnd; // the other attribute's path, without index and type
    UINT nDirection = 0;
};

// The links arriving at the attribute, then those leaving it, in the order
// of its two link arrays.
MAPWRIGHTCLASSICTOOLS_EXPORT std::vector<AttributeLink> AttributeLinks(const CObjMapBODefAttr& attr);

} // namespace mapwrightclassic
