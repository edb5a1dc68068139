// The lists the dependency data queries of the data managers return: the
// object records (_S_CFRZObj, as on the clipboard, with no token and no
// server name) and the elements of the use tree that hold them.
#pragma once

#include <srvlink2/objclipboard.h>
#include <srvlink2/srvlink2_export.h>

#include <afx/carray.h>

namespace srvlink2 {

struct _S_LElem;

using DependencyRecordArray = CArray<_S_CFRZObj*, _S_CFRZObj*>;
using DependencyElemArray = CArray<_S_LElem, const _S_LElem&>;

// One element of a dependency list: the object's record and the elements
// nested below it. The element does not own its record: destroying an
// element destroys its kids, not the records (see FreeDependencyList).
struct SRVLINK2_EXPORT _S_LElem {
    _S_LElem() = default;
    explicit _S_LElem(_S_CFRZObj* pRecord) : m_pRecord(pRecord) {}
    _S_LElem(const _S_LElem& other);
    _S_LElem& operator=(const _S_LElem& other);

    DependencyElemArray m_aKids;
    _S_CFRZObj* m_pRecord = nullptr;
};

// A new record of a dependency list: format 0, no token, no server name,
// the name (cut at the last whole character that fits the field) and kind.
SRVLINK2_EXPORT _S_CFRZObj* NewDependencyRecord(const char* pszName, int objType);

// Deletes the records of a query's result and the array itself.
SRVLINK2_EXPORT void FreeDependencyRecords(DependencyRecordArray* pRecords);
// Deletes every record of the list (kids included) and the array itself.
SRVLINK2_EXPORT void FreeDependencyList(DependencyElemArray* pList);

} // namespace srvlink2
