/*
 * Checks and repairs the numbering of operations and variables, and finds operations that depend
 * on their own result. The functions taking the whole list of operations first sort the caller's
 * array by execution order, so positions held from before the call no longer fit. Numbers of 0 or
 * below mean unordered for the numbering functions, which leave them as they are. Dependencies are
 * followed from a source to the operation that writes it, through the byDest callback. List
 * entries are used without a null test, so the arrays must not contain null.
 */
#include <mapwrightdoc/execorder.h>

#include <utils/busobj.h>
#include <utils/operation.h>

#include <algorithm>
#include <unordered_set>

namespace mapwright {

namespace {

// Position of the first operation numbered above 0 in sorted order.
INT_PTR FirstOrderedOperation(const COperations& operations)
{
    INT_PTR i = 0;
    while (i < operations.GetSize() && operations[i]->m_nExecutionOrder <= 0)
        ++i;
    return i;
}

bool DependsOnDestVisiting(const CString& strTarget, COperationBase* pOperation, CStringArray& chain,
                           const OperationByDest& byDest, std::unordered_set<COperationBase*>& visited)
{
    if (pOperation == nullptr)
        return false;
    // Marked on entry, so a circle cannot lead back into an operation already being walked.
    visited.insert(pOperation);
    for (INT_PTR i = 0; i < pOperation->m_sources.GetSize(); ++i) {
        const CString strSource = pOperation->m_sources[i].GetUniqueIdentifier();
        chain.Add(strSource);
        if (strSource == strTarget)
            return true;
        // Without a callback no writer is known, and only the operation's direct sources are
        // compared.
        COperationBase* pWriter = byDest ? byDest(strSource) : nullptr;
        if (pWriter != nullptr && visited.count(pWriter) == 0 &&
            DependsOnDestVisiting(strTarget, pWriter, chain, byDest, visited))
            return true;
    }
    return false;
}

// Which of the three roles a variable has: 0 source, 1 destination, 2 temporary.
int RoleSlot(const CBusObjBase* pVar)
{
    if (dynamic_cast<const CBusObjOut*>(pVar) != nullptr)
        return 1;
    if (dynamic_cast<const CBusObjTmp*>(pVar) != nullptr)
        return 2;
    return 0;
}

} // namespace

bool IsExecOrderConsecutive(COperations& operations)
{
    operations.SortByExecOrder();
    // Orders 0, 0, 1, 2, 3 pass. Orders 1, 3 and 1, 2, 2 fail, as a gap and a duplicate both miss
    // the expected number. A list with no number above 0 passes.
    int nExpected = 1;
    for (INT_PTR i = FirstOrderedOperation(operations); i < operations.GetSize(); ++i, ++nExpected)
        if (operations[i]->m_nExecutionOrder != nExpected)
            return false;
    return true;
}

bool RenumberExecOrder(COperations& operations, const std::function<void(COperationBase&)>& changed)
{
    operations.SortByExecOrder();
    bool bChanged = false;
    int nNext = 1;
    // Example: 0, 2, 2, 5 becomes 0, 1, 2, 3. The second 2 already fits, so changed is called just
    // for the first 2 and the 5, each time after the new number is set.
    for (INT_PTR i = FirstOrderedOperation(operations); i < operations.GetSize(); ++i, ++nNext) {
        COperationBase* pOperation = operations[i];
        if (pOperation->m_nExecutionOrder == nNext)
            continue;
        pOperation->m_nExecutionOrder = nNext;
        bChanged = true;
        if (changed)
            changed(*pOperation);
    }
    return bChanged;
}

bool DependsOnDest(const CString& strTarget, COperationBase* pOperation, CStringArray& chain,
                   const OperationByDest& byDest)
{
    std::unordered_set<COperationBase*> visited;
    return DependsOnDestVisiting(strTarget, pOperation, chain, byDest, visited);
}

COperationBase* FindOrderCycle(COperations& operations, const OperationByDest& byDest, CStringArray& chain)
{
    operations.SortByExecOrder();
    for (INT_PTR i = 0; i < operations.GetSize(); ++i) {
        COperationBase* pOperation = operations[i];
        chain.RemoveAll();
        // Only an operation on the circle itself is returned. If X reads A, A reads B and B reads
        // A, X is passed over although it leads into the circle. On a hit, chain holds the sources
        // walked, ending with the operation's own destination.
        if (DependsOnDest(pOperation->m_destination.GetUniqueIdentifier(), pOperation, chain, byDest))
            return pOperation;
    }
    chain.RemoveAll();
    return nullptr;
}

// Sorts the array in both modes. True comes only from the check, when a number is wrong;
// renumbering always returns false.
bool RenumberBusObjIndexes(CBusObjs& busObjs, bool bCheckOnly)
{
    CBusObjBase** pFirst = busObjs.GetData();
    std::stable_sort(pFirst, pFirst + busObjs.GetSize(),
                     [](const CBusObjBase* a, const CBusObjBase* b) { return a->m_nIndex < b->m_nIndex; });
    int counters[3] = {0, 0, 0};
    for (INT_PTR i = 0; i < busObjs.GetSize(); ++i) {
        CBusObjBase* pVar = busObjs[i];
        int& nCounter = counters[RoleSlot(pVar)];
        if (bCheckOnly && pVar->m_nIndex != nCounter)
            return true;
        // Each role counts from 0. Source 0, destination 1 and source 2 become source 0,
        // destination 0 and source 1. In check mode this writes back the value already there.
        pVar->m_nIndex = nCounter++;
    }
    return false;
}

} // namespace mapwright
