#include <utils/ztpasswordcontrol.h>

ZTPasswordControl::ZTPasswordControl(CGridCore* pGrid, UINT nID) : CGridPasswordControl(pGrid, static_cast<WORD>(nID))
{}

BOOL ZTPasswordControl::GetControlText(CString& strResult, ROWCOL nRow, ROWCOL nCol, LPCTSTR pszRawValue,
                                       const CGridStyle& style)
{
    if (!CGridPasswordControl::GetControlText(strResult, nRow, nCol, pszRawValue, style))
        return FALSE;
    // The same eight characters whatever the secret's length.
    if (GetPasswordChar() != 0)
        strResult = "********";
    return TRUE;
}
