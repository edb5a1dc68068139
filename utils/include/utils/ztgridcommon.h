// CZTGridCommon: a ZTGrid whose cut and clear leave protected cells alone
// and whose paste takes only as much of the text as the clipboard options
// allow (GRID_PASTE_SINGLECELL: the first cell; without GRID_PASTE_MULTILINE:
// the first line).
#pragma once

#include <utils/ztgrid.h>

class UTILS_EXPORT CZTGridCommon : public ZTGrid {
    DECLARE_DYNCREATE(CZTGridCommon)
public:
    CZTGridCommon();
    ~CZTGridCommon() override;
    BOOL PasteTextFromBuffer(const char* psz, DWORD size, const CGridRange& target) override;
    // Cuts nothing (false) when a cell's own style is protected.
    BOOL CutRange(CGridRangeList& selection, BOOL bStyleOrValue = FALSE) override;
    // Values: every cell but the protected ones (composed style) is emptied.
    // Styles: every cell's style is removed. One undo step.
    BOOL ClearCells(CGridRangeList& selection, BOOL bStyleOrValue = FALSE) override;
};
