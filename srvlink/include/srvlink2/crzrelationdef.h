// CRZRelationDef: a relationship definition, its name and its roles. This
// is the part the relationship instances and their service read: the name
// (CRZObj::name) and the role map keyed by the exact role name.
#pragma once

#include <srvlink2/crzobj.h>
#include <srvlink2/srvlink2_export.h>

#include <afx/cmapstringtoptr.h>
#include <afx/cstring.h>

namespace srvlink2 {

class CRZRole;

class SRVLINK2_EXPORT CRZRelationDef : public CRZObj {
public:
    // A definition of that name kept in a project folder.
    CRZRelationDef(const CString& strName, const CString& strLocation) : CRZObj(strName, strLocation) {}

    // Role name -> CRZRole* (owned by the definition); the flag loads nothing.
    CMapStringToPtr* getRoles(int /*refresh*/) { return &m_mapRoles; }

protected:
    CMapStringToPtr m_mapRoles{10};
};

} // namespace srvlink2
