// SECListClient: what the kit's multi-column lists and trees answer when
// they show an item: the text of the item at a display index in a column.
// A derived tree control or view overrides it to show texts of its own.
#pragma once

#include <afx/cstring.h>
#include <platformui/platformui_export.h>

class PLATFORMUI_EXPORT SECListClient {
public:
    virtual ~SECListClient();
    virtual CString GetItemText(int nIndex, int nCol) const = 0;

protected:
    SECListClient() = default;
    SECListClient(const SECListClient&) = default;
    SECListClient& operator=(const SECListClient&) = default;
};
