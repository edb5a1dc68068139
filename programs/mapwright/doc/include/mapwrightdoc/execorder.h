// The map model's ordering rules, without a document: the execution order of
// the operations (gaps, renumbering, operations that depend on their own
// result) and the index numbers of the variables per role. The map document
// runs them inside its validation and reports what they find.
#pragma once

#include <mapwrightdoc/mapwrightdoc_export.h>

#include <afx/cstring.h>
#include <afx/cstringarray.h>

#include <functional>

class CBusObjs;
class COperationBase;
class COperations;

namespace mapwright {

// The operation that writes a destination identifier; null when none does.
using OperationByDest = std::function<COperationBase*(const CString& strDestId)>;

// Sorts the operations by execution order; true when, after those numbered
// 0 or below, the others carry 1, 2, 3 ... without gap or repetition.
MAPWRIGHTDOC_EXPORT bool IsExecOrderConsecutive(COperations& operations);
// Sorts the operations and numbers those after the ones numbered 0 or below
// 1, 2, 3 ... in sorted order; changed is called for each operation whose
// number changed. True when a number changed.
MAPWRIGHTDOC_EXPORT bool RenumberExecOrder(COperations& operations,
                                           const std::function<void(COperationBase&)>& changed);

// Whether the operation reads the target identifier, directly or through the
// operations that write its sources (each followed once per search). Every
// source identifier visited is appended to chain in visiting order, also on
// branches that fail.
MAPWRIGHTDOC_EXPORT bool DependsOnDest(const CString& strTarget, COperationBase* pOperation, CStringArray& chain,
                                       const OperationByDest& byDest);
// Sorts the operations by execution order and searches each for a dependency
// on its own destination; the first that has one is returned with its chain
// (null when no operation depends on itself).
MAPWRIGHTDOC_EXPORT COperationBase* FindOrderCycle(COperations& operations, const OperationByDest& byDest,
                                                   CStringArray& chain);

// Sorts the variables by index. In check mode, true when within a role
// (sources, destinations, temporaries) the indexes in that order are not
// 0, 1, 2 ...; otherwise renumbers them so and answers false.
MAPWRIGHTDOC_EXPORT bool RenumberBusObjIndexes(CBusObjs& busObjs, bool bCheckOnly);

} // namespace mapwright
