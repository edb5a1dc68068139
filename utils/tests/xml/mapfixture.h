// A small map model shared by the map document tests.
#pragma once

#include <utils/busobj.h>
#include <utils/mapproperties.h>
#include <utils/operation.h>
#include <utils/usermsg.h>
#include <utils/ztmapdom.h>

namespace xmltest {

struct CSmallMap {
    CMapProperties props;
    CBusObjs vars;
    COperations ops;
    CUserMsgs msgs;
};

// The map of golden/order.map.xml.
void BuildOrderMap(CSmallMap& map);
// Saves a map in the documented order into doc (new document).
void SaveMap(CZTMapDOM& doc, CSmallMap& map);
// Rebuilds every section of doc from the map, in the documented order.
void RebuildSections(CZTMapDOM& doc, CSmallMap& map);
COperationBase::BOAttrPath MakePath(const char* pszPath, const char* pszType, bool bBusObj = false);

} // namespace xmltest
