// CMapTableSearch: what the mapping table view offers the find and replace
// dialog: finding the next occurrence of a text in its cells, replacing
// the occurrence found, and replacing every occurrence. The table view
// implements it; the dialog finds it through the document's table view.
#pragma once

#include <mapwrightdoc/mapwrightdoc_export.h>

#include <afx/cstring.h>

namespace mapwright {

class MAPWRIGHTDOC_EXPORT CMapTableSearch {
public:
    CMapTableSearch() = default;
    CMapTableSearch(const CMapTableSearch&) = delete;
    CMapTableSearch& operator=(const CMapTableSearch&) = delete;
    virtual ~CMapTableSearch();

    // Selects the next occurrence after the current one; false when there is none.
    virtual bool FindNextInTable(const CString& strFind, bool bMatchCase) = 0;
    // Replaces the occurrence selected (when it still matches) and selects
    // the next; false when no further occurrence is left.
    virtual bool ReplaceInTable(const CString& strFind, const CString& strReplace, bool bMatchCase) = 0;
    // Replaces every occurrence; the number replaced.
    virtual int ReplaceAllInTable(const CString& strFind, const CString& strReplace, bool bMatchCase) = 0;
};

} // namespace mapwright
