// What the watch dialog shows, without its window: in mode 1 the map's
// source and destination slots with the objects they hold at the halt,
// grouped under "Source" and "Destination" (temporary slots not shown); in
// the other mode one entry per business object the last test run returned.
#pragma once

#include <mapwrightclassicdebug/mapwrightclassicdebug_export.h>

#include <afx/cstring.h>

#include <functional>
#include <memory>
#include <vector>

class BusinessObject;

namespace mapwrightclassic {

class CNativeMapModel;
class CObjMapBODef;

struct WatchEntry {
    CString name;                            // the slot's variable name, or the returned object's type
    CString type;                            // the slot's type name
    const BusinessObject* pObject = nullptr; // not owned (mode 1), or owned by the root (mode 2)
};

struct MAPWRIGHTCLASSICDEBUG_EXPORT WatchRoot {
    CString caption;
    std::vector<WatchEntry> entries;
    std::vector<std::unique_ptr<BusinessObject>> owned;
    WatchRoot();
    ~WatchRoot();
    WatchRoot(WatchRoot&&) noexcept;
    WatchRoot& operator=(WatchRoot&&) noexcept;
};

// Mode 1: "Source" then "Destination", each slot in slot order with the
// object current gives it (null when none).
MAPWRIGHTCLASSICDEBUG_EXPORT std::vector<WatchRoot>
WatchMapObjects(const CNativeMapModel& model, const std::function<const BusinessObject*(const CObjMapBODef&)>& current);

// Other modes: one root per returned string form, captioned with its
// object's type; a text that is no business object with a spec is left out.
MAPWRIGHTCLASSICDEBUG_EXPORT std::vector<WatchRoot> WatchReturnedObjects(const std::vector<CString>& results);

} // namespace mapwrightclassic
