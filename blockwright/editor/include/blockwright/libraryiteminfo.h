// The record of a library or content item that the Library and Content
// panes send with WM_AE_LIBSELCHANGED and WM_AE_CONTENTSELCHANGED (wParam
// its address, lParam 0). It lives on the sender's side for the time of the
// sent message only. The Properties grid reads its first five fields.
#pragma once

#include <afx/commctrl.h>
#include <afx/cstring.h>
#include <win/wintypes.h>

namespace blockwright {

class CLibraryTree;

struct LibraryItemInfo {
    WORD nType = 0;    // ObjType code of the item
    WORD nSubCode = 0; // a system block's command, a variable's cardinality or verb code
    CString strLabel;  // the tree item's label (column 0)
    CString strName;   // its key (column 1): block path, collection or variable name
    CString strType;   // its type text (column 2)
    CLibraryTree* pTree = nullptr;
    HTREEITEM hItem = nullptr;
};

// The name the Properties grid gives the record.
using AE_LibItem = LibraryItemInfo;

} // namespace blockwright
