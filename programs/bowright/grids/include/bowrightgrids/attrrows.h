// The attribute grid's tables and text rules, free of windows: the column
// table, the basic type names, the depth colours, the dot-separated row
// numbers, position shifts in an attribute array, the rows an attribute
// spans and the comparison of the column sort.
#pragma once

#include <bowrightgrids/bowrightgrids_export.h>

#include <srvlink2/crzbusobjdef.h>

#include <afx/cstring.h>
#include <afx/wingdi.h>

namespace bowright {

// Grid columns (logical columns of the column table).
enum AttrColumn : int {
    kColRowNumber = 0,
    kColPosition = 1,
    kColName = 2,
    kColType = 3,
    kColKey = 4,
    kColForeignKey = 5,
    kColRequired = 6,
    kColCardinality = 7,
    kColMaxLength = 8,
    kColDefault = 9,
    kColAppInfo = 10,
    kColComments = 11,
    kColumnCount = 12,
};

// One column of the attribute grid.
struct BOWRIGHTGRIDS_EXPORT BOColumn {
    CString m_strTitle;
    int m_nWidth = 0;
    int m_nColumn = 0;
};

// Builds the process-wide table of 12 columns from the resource strings
// (once; a second call keeps the table), and frees it.
BOWRIGHTGRIDS_EXPORT void BuildColumnTable();
BOWRIGHTGRIDS_EXPORT void FreeColumnTable();
// The column record of index (null outside the table or before it is built).
BOWRIGHTGRIDS_EXPORT const BOColumn* GetColumn(int nIndex);
// The grid column of the record at nIndex.
BOWRIGHTGRIDS_EXPORT int ColumnIndex(int nIndex);

// "Object" and the seven basic types, in their order.
BOWRIGHTGRIDS_EXPORT extern const char* const BasicTypeNames[8];
// True for one of the seven basic types, ignoring case.
BOWRIGHTGRIDS_EXPORT bool IsBasicType(const CString& strType);

// The row colour of a depth: white at 0, cyan at 17 and below.
BOWRIGHTGRIDS_EXPORT COLORREF DepthColor(int nDepth);
inline constexpr COLORREF kGreyCell = RGB(192, 192, 192);
inline constexpr int kIndentStep = 10;
inline constexpr int kDepthLimit = 50;

// A decimal number the C way: blanks and a sign allowed before the digits,
// reading stops at the first other character, 0 without digits.
BOWRIGHTGRIDS_EXPORT long long LeadingNumber(const char* psz);

// Row-number paths ("3", "2.5"): the last component incremented ("" gives
// "1"); the last component; the parent's next sibling ("2.3" gives "3");
// the number of dots.
BOWRIGHTGRIDS_EXPORT CString NextRowNumber(const CString& strPath);
BOWRIGHTGRIDS_EXPORT int LastNumberComponent(const CString& strPath);
BOWRIGHTGRIDS_EXPORT CString NextParentNumber(const CString& strPath);
BOWRIGHTGRIDS_EXPORT int NumberDepth(const CString& strPath);

// Every attribute at or after nPosition moves by one: up (bUp) or down.
BOWRIGHTGRIDS_EXPORT void ShiftPositions(srvlink2::CBODefAttrArray* pAttrs, bool bUp, int nPosition);
// The index of the first attribute with that position, 0 when none.
BOWRIGHTGRIDS_EXPORT int FindByPosition(int nPosition, srvlink2::CBODefAttrArray* pAttrs);
// The rows an attribute occupies (its expanded contained rows included).
BOWRIGHTGRIDS_EXPORT int RowSpan(srvlink2::CBODefAttr* pAttr);

// Case-insensitive three-way comparison giving nGreater or nSmaller.
BOWRIGHTGRIDS_EXPORT int CompareTextNoCase(const CString& a, const CString& b, int nGreater, int nSmaller);
// The sort of the attribute rows by a column (1 to 11), descending when
// bDescending: below 0 when a comes first.
BOWRIGHTGRIDS_EXPORT int CompareAttributes(const srvlink2::CBODefAttr* a, const srvlink2::CBODefAttr* b, int nColumn,
                                           bool bDescending);
// Sorts the definition's attribute array by its own sort column and direction.
BOWRIGHTGRIDS_EXPORT void SortAttributes(srvlink2::CRZBusObjDef* pDef);

// "1" when set, else "0".
inline const char* FlagText(int nFlag)
{
    return nFlag ? "1" : "0";
}

} // namespace bowright
