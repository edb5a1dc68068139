// ZTPasswordControl: a password cell that hides the length of its secret:
// while masking, every value (an empty one too) shows as eight asterisks.
#pragma once

#include <utils/utils_export.h>
#include <gridkit/cgridcontrol.h>

class UTILS_EXPORT ZTPasswordControl : public CGridPasswordControl {
public:
    ZTPasswordControl(CGridCore* pGrid, UINT nID);
    BOOL GetControlText(CString& strResult, ROWCOL nRow, ROWCOL nCol, LPCTSTR pszRawValue,
                        const CGridStyle& style) override;
    const char* GetControlClass() const override { return "ZTPasswordControl"; }
};
