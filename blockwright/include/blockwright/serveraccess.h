// The server access wrapper: Blockwright's only road to the console and the
// project's object caches. Each function checks the connection, calls one
// console or data-manager operation, reports a console failure in a message
// box itself and answers a bool. It also keeps the current project name.
#pragma once

#include <blockwright/blockwright_export.h>

#include <utils/operation.h>

#include <afx/cstring.h>
#include <afx/cstringarray.h>

namespace srvlink2 {
class CBODefAttr;
class CRZBusObjDef;
class CRZRelationDef;
} // namespace srvlink2

namespace blockwright {

// Whether the data manager is connected to the console; shows nothing.
BLOCKWRIGHT_EXPORT bool IsServerConnected();
// When not connected, every function below shows "Blockwright is unable to
// connect to Sysdesk.", leaves its out arguments as they were and answers false.
BLOCKWRIGHT_EXPORT bool EnsureServerConnected();
BLOCKWRIGHT_EXPORT bool ServerGetTemplateLocation(CString& strPath);
BLOCKWRIGHT_EXPORT bool ServerGetPluginLocation(CString& strPath);
// The Java text of an activity, for the session's host kind.
BLOCKWRIGHT_EXPORT bool ServerTranslateToJava(const CString& strXml, CString& strJava);
BLOCKWRIGHT_EXPORT bool ServerSetProject(const CString& strProject);
BLOCKWRIGHT_EXPORT CString ServerGetProject();
// The current project's names, sorted ascending.
BLOCKWRIGHT_EXPORT bool ServerListBONames(CStringArray& names);
BLOCKWRIGHT_EXPORT bool ServerListRelationships(CStringArray& names);
BLOCKWRIGHT_EXPORT bool ServerListMaps(CStringArray& names);
// Cached definitions of the current project (nothing is loaded or created).
BLOCKWRIGHT_EXPORT bool ServerGetBO(const CString& strName, srvlink2::CRZBusObjDef*& pDef);
BLOCKWRIGHT_EXPORT bool ServerGetRelationshipDef(const CString& strName, srvlink2::CRZRelationDef*& pDef);
BLOCKWRIGHT_EXPORT bool ServerBOExists(const CString& strName);
BLOCKWRIGHT_EXPORT bool ServerGetBOAttribute(const CString& strBO, const CString& strAttr,
                                             srvlink2::CBODefAttr*& pAttr);
// A dotted path ("Order.Lines.Qty", the first component of type strType) as
// the map model's attribute path record ("Order.Lines[0].Qty" and its flags),
// looking each attribute up; false when one is not found.
BLOCKWRIGHT_EXPORT bool ResolveAttrPath(const CString& strPath, const CString& strType, bool bVerb,
                                        COperationBase::BOAttrPath& out);

} // namespace blockwright
