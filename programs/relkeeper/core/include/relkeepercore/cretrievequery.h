// CRetrieveQuery: the editor's last retrieval (all instances, an id range,
// or the instances with a participant of one role holding a value), kept so
// that it can be run again, and how a query or a count is prepared on the
// relationship service. A value of a business object role is the string form
// of an object of the role's type holding the values typed for its
// attributes.
#pragma once

#include <relkeepercore/relkeepercore_export.h>

#include <afx/cstring.h>

#include <utility>
#include <vector>

namespace srvlink {
class CRZRelService;
} // namespace srvlink

namespace relkeeper {

struct RELKEEPERCORE_EXPORT CRetrieveQuery {
    enum Kind { None = 0, All = 1, IdRange = 2, ByValue = 4 };
    int nKind = None;
    int nFromId = 0;
    int nToId = 0;
    CString strRole;
    CString strValue;

    // Sets the service's request for this query; false for no query.
    bool Prepare(srvlink::CRZRelService& service) const;
    // Sets the service's request for counting this query: all instances are
    // counted as the ids 1 to 2147483647.
    bool PrepareCount(srvlink::CRZRelService& service) const;
};

// An id range typed as two texts: each read as a whole number (an empty or
// other text is 0); bReversed when the highest is lower than the lowest (the
// person is asked whether to swap them).
struct RELKEEPERCORE_EXPORT IdRangeText {
    int nLow = 0;
    int nHigh = 0;
    bool bReversed = false;
};
RELKEEPERCORE_EXPORT IdRangeText ReadIdRange(const CString& strLow, const CString& strHigh);

// The value of a business object participant to look for: the string form
// of a new object of type strType with each (attribute, text) given whose
// text is not empty; empty when no object of that type can be made.
RELKEEPERCORE_EXPORT CString BusinessObjectValue(const CString& strType,
                                                 const std::vector<std::pair<CString, CString>>& values);

} // namespace relkeeper
