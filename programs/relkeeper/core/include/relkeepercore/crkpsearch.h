// Finding participants among the instances a relationship service holds:
// by a participant's data text (exact), and by business object values
// (Find by business object), in walk order (instances, then their
// participants, in array order).
#pragma once

#include <relkeepercore/relkeepercore_export.h>

#include <afx/cstring.h>

#include <vector>

class BusinessObject;

namespace srvlink {
class CRZParticipant;
class CRZRelInst;
} // namespace srvlink

namespace relkeeper {

// An attribute a business-object search compares: its name and whether it
// is a key of the role.
struct SearchAttr {
    CString strName;
    bool bKey = false;
};

// Every participant whose data text is exactly strValue.
RELKEEPERCORE_EXPORT std::vector<srvlink::CRZParticipant*>
FindByValue(const std::vector<srvlink::CRZRelInst*>& instances, const CString& strValue);

// Every participant of the role strRole (the selected participant's) whose business object
// agrees with search on each compared attribute the person chose: a key
// has exactly the same text, any other the same text or an empty one in
// search (an empty search value matches anything). Attributes not chosen
// are not compared; with none chosen, every participant of the role matches.
RELKEEPERCORE_EXPORT std::vector<srvlink::CRZParticipant*>
FindByBusinessObject(const std::vector<srvlink::CRZRelInst*>& instances, const CString& strRole,
                     const std::vector<SearchAttr>& compared, const BusinessObject& search,
                     const std::vector<CString>& chosen);

} // namespace relkeeper
