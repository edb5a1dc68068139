/*
 * Opens the editing dialog that matches an operation's dynamic type and returns what the dialog's
 * DoModal gave.
 */
#include <mapwrightcanvas/operationdialogs.h>

#include <utils/operation.h>

namespace mapwright {

int RunOperationDialog(COperationBase* pOperation, CWnd* pParent)
{
    // A null operation, or a type none of the casts matches, opens nothing and reads to the caller
    // as a cancelled dialog.
    INT_PTR nResult = IDCANCEL;
    // The first cast that succeeds wins, so a class derived from one tested earlier would get that
    // one's dialog.
    if (auto* pJoin = dynamic_cast<COperationJoin*>(pOperation)) {
        CDlgJoin dialog(pJoin, pParent);
        nResult = dialog.DoModal();
    } else if (auto* pSplit = dynamic_cast<COperationSplit*>(pOperation)) {
        CDlgSplit dialog(pSplit, pParent);
        nResult = dialog.DoModal();
    } else if (auto* pSubMap = dynamic_cast<COperationSubMap*>(pOperation)) {
        CDlgSubmap dialog(pSubMap, pParent);
        nResult = dialog.DoModal();
    } else if (auto* pSetValue = dynamic_cast<COperationSetValue*>(pOperation)) {
        CDlgSetValue dialog(pSetValue, pParent);
        nResult = dialog.DoModal();
    } else if (auto* pIdentity = dynamic_cast<COperationIdentity*>(pOperation)) {
        CDlgIdentity dialog(pIdentity, pParent);
        nResult = dialog.DoModal();
    }
    return static_cast<int>(nResult);
}

} // namespace mapwright
