// CMiscUtilsUi: the program's static helpers that the windows use, beside
// the document library's CMiscUtils (whose helpers it passes on): display
// paths of attributes, splitting and counting, a combo box's selected text, the sort comparisons for
// qsort, the grid font, the application palette, and the arrows and arcs
// of the mapping links.
#pragma once

#include <mapwrightui/mapwrightui_export.h>

#include <mapwrightdoc/cmiscutils.h>
#include <utils/operation.h>

#include <afx/cstringarray.h>
#include <afx/wingdi.h>

#include <array>

class CComboBox;
class CDC;
class CWnd;
class CBusObjBase;
struct LOGFONT;

namespace mapwright {

class MAPWRIGHTUI_EXPORT CMiscUtilsUi : public CMiscUtils {
public:
    CMiscUtilsUi() = delete;

    // The text an attribute path is shown as: the path, with string 515
    // after it for a verb; in short form, when it has a '.', string 516
    // and the part after the last '.'. Empty for an empty path.
    static CString MakeDisplayPath(const CString& strPath, bool bVerb, bool bShort);
    static CString MakeDisplayPath(const COperationBase::BOAttrPath& path, bool bShort);
    // The parts between the separators, empty ones too, except an empty
    // last part after a final separator; a text without the separator
    // (also an empty one) is one part.
    static void SplitString(const CString& strText, char chSep, CStringArray& parts);
    // The text of the combo box's selected item; empty without a selection.
    static CString GetSelectedText(CComboBox& box);
    static int CountChar(const CString& strText, char ch);
    // False for an empty path and for a path whose last attribute (indexes
    // removed) is "ObjectEventId" in any case.
    static bool IsNotObjectEventIdAttr(const CString& strPath);

    // Comparisons for qsort; each takes pointers to two elements.
    // Elements: CString. A CString is not moved byte by byte, so arrays of
    // them are sorted with std::sort through this comparison, not qsort.
    static int CompareStringsNoCase(const void* p1, const void* p2);
    // Elements: pointers to repository objects (srvlink2::CRZObj*), by name in any case.
    static int CompareObjNames(const void* p1, const void* p2);
    // Elements: records whose first field is an int.
    static int CompareInts(const void* p1, const void* p2);
    // Elements: pointers to map variables (CBusObjBase*).
    static int CompareBusObjIndex(const void* p1, const void* p2);
    static int CompareBusObjVarName(const void* p1, const void* p2);
    static int CompareBusObjKindAndName(const void* p1, const void* p2);
    // 0 plain, 1 source, 2 destination, 3 temporary, -1 any other class.
    static int GetBusObjKindRank(const CBusObjBase* pBusObj);

    // The grid font: the height from a string resource (below 1 or not a
    // number: nDefault), then FillLogFont.
    static void InitGridLogFont(LOGFONT& lf, UINT nIDHeight, int nDefault);
    static void FillLogFont(LOGFONT& lf, int nHeight);

    // The application palette: 27 colours, filled once the main frame is made.
    static constexpr int kPaletteSize = 27;
    static void CreateAppPalette();
    static bool HasAppPalette();
    static const std::array<COLORREF, kPaletteSize>& GetAppPalette();
    // Realises the palette for the window; the number of entries realised
    // (0 without a palette or a window, and on displays without palettes,
    // which show every colour as it is).
    static int RealizePalette(CWnd* pWnd, BOOL bForeground);

    // The arrow head of a link at (x2, y2), pointing from (x1, y1), with
    // the line when bLine: blue, 3 units thick or 1.
    static void DrawArrow(CDC* pDC, bool bThick, int x1, int y1, int x2, int y2, bool bLine);
    // The arc of a link from (x1, the lower y) to (x2, the upper y), in the
    // rectangle of the two points widened by 25 units left and right.
    static void DrawArc(CDC* pDC, bool bThick, int x1, int y1, int x2, int y2);
    // The three corners of the arrow head DrawArrow fills.
    static void GetArrowHead(int x1, int y1, int x2, int y2, POINT corners[3]);
};

} // namespace mapwright
