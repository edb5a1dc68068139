// Business object specs in the adapter kit's process-wide spec directory,
// built from a definition of the server (or from parts a test gives), so
// that business objects of the map's types can be built, serialised and
// read back.
#pragma once

#include <mapwrightdoc/mapwrightdoc_export.h>

#include <afx/cstring.h>

#include <vector>

namespace mapwright {

// One attribute of a spec: a simple type number (1 to 7) or 0 for child
// business objects of the type name; cardinality "1" or "n".
struct BoSpecAttr {
    CString m_strName;
    int m_nTypeNum = 5;
    CString m_strTypeName = "String";
    CString m_strCardinality = "1";
    bool m_bKey = false;
    bool m_bRequired = false;
    CString m_strDefault;
};

// Enters a spec of that name unless the directory has one (kept as it is);
// an empty version gives the kit's latest. True when the directory holds a
// spec of the name afterwards.
MAPWRIGHTDOC_EXPORT bool AddBusObjSpec(const CString& strName, const CString& strVersion,
                                       const std::vector<BoSpecAttr>& attrs, const std::vector<CString>& verbs);
// (From a definition of the server: CMiscUtils::AddBOSpecToDirectory.)
// The type number of a definition's attribute type ("String" 5 ...; a
// business object type 0).
MAPWRIGHTDOC_EXPORT int BoTypeNumber(const CString& strType);

} // namespace mapwright
