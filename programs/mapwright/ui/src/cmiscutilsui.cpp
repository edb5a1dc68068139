/*
 * Supplies the user interface with display texts for paths, comparison functions for sorting, grid
 * fonts, a colour table and the drawing of links. The comparison functions take untyped pointers
 * to array elements and return a negative, zero or positive number, as qsort expects. The palette
 * and the link pens live in function-local statics shared by their users; the palette holds its
 * real colours only after CreateAppPalette, while the pens are built when the first arrow or arc
 * is drawn.
 */
#include <mapwrightui/cmiscutilsui.h>

#include "mapwrightres.h"

#include <srvlink2/crzobj.h>
#include <utils/busobj.h>

#include <afx/ccombobox.h>
#include <afx/cdc.h>
#include <afx/cgdiobject.h>
#include <afx/cwnd.h>
#include <afx/wingdi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <typeinfo>

namespace mapwright {

namespace {

constexpr COLORREF kLinkColor = RGB(0, 0, 255);

// The palette's colours, set when the main frame is made.
struct AppPalette {
    std::array<COLORREF, CMiscUtilsUi::kPaletteSize> colors{};
    bool bCreated = false;
};

AppPalette& ThePalette()
{
    static AppPalette palette;
    return palette;
}

// The pens and brushes of the links, made on first use and kept.
struct LinkPens {
    CPen thin{PS_SOLID, 1, kLinkColor};
    CPen thick{PS_SOLID, 3, kLinkColor};
    CBrush thinBrush{kLinkColor};
    CBrush thickBrush{kLinkColor};
};

LinkPens& ThePens()
{
    static LinkPens pens;
    return pens;
}

// The sorted array holds pointers, so p is the address of a pointer and one more dereference is
// needed to reach the object.
const CBusObjBase* BusObjAt(const void* p)
{
    return *static_cast<const CBusObjBase* const*>(p);
}

} // namespace

// The verb text goes on before the last dot is sought, so the search runs over both. With bShort
// alone, "A.B.C" becomes the short text followed by "C"; a text with no dot stays whole and
// doesn't get the short text.
CString CMiscUtilsUi::MakeDisplayPath(const CString& strPath, bool bVerb, bool bShort)
{
    if (strPath.IsEmpty())
        return CString();
    // The two texts are loaded once.
    static const CString s_strVerb = LoadResString(IDS_DISPLAY_VERB);
    static const CString s_strShort = LoadResString(IDS_DISPLAY_SHORT);
    CString strText = strPath;
    if (bVerb)
        strText += s_strVerb;
    const int nDot = strText.ReverseFind('.');
    if (bShort && nDot >= 0)
        strText = s_strShort + strText.Mid(nDot + 1);
    return strText;
}

CString CMiscUtilsUi::MakeDisplayPath(const COperationBase::BOAttrPath& path, bool bShort)
{
    return MakeDisplayPath(path.m_strPath, path.m_bVerb, bShort);
}

CString CMiscUtilsUi::GetSelectedText(CComboBox& box)
{
    CString strText;
    const int nSel = box.GetCurSel();
    // GetCurSel gives -1 when nothing is selected; the result is then an empty string.
    if (nSel >= 0)
        box.GetLBText(nSel, strText);
    return strText;
}

// Empty parts between separators are kept, but one after a final separator is not: "a,,b" gives
// "a", "" and "b", while "a,b," gives "a" and "b". Text without the separator, empty text
// included, yields one part equal to the text.
void CMiscUtilsUi::SplitString(const CString& strText, char chSep, CStringArray& parts)
{
    parts.RemoveAll();
    int nStart = 0;
    int nSep = strText.Find(chSep);
    if (nSep < 0) {
        parts.Add(strText);
        return;
    }
    while (nSep >= 0) {
        parts.Add(strText.Mid(nStart, nSep - nStart));
        nStart = nSep + 1;
        nSep = strText.Find(chSep, nStart);
    }
    // Here nStart is one past the last separator. For "a,b," that is 4, the length of the text, so
    // nothing more is added.
    if (nStart < strText.GetLength())
        parts.Add(strText.Mid(nStart));
}

int CMiscUtilsUi::CountChar(const CString& strText, char ch)
{
    int nCount = 0;
    for (int i = 0; i < strText.GetLength(); ++i)
        nCount += strText[i] == ch ? 1 : 0;
    return nCount;
}

bool CMiscUtilsUi::IsNotObjectEventIdAttr(const CString& strPath)
{
    // The document library's test answers this question under its own name.
    return IsObjectEventIdAttr(strPath);
}

// Expects an array of CString objects, whereas CompareObjNames and the bus object comparisons
// expect arrays of pointers. The void parameters let a mix-up compile.
int CMiscUtilsUi::CompareStringsNoCase(const void* p1, const void* p2)
{
    return static_cast<const CString*>(p1)->CompareNoCase(*static_cast<const CString*>(p2));
}

int CMiscUtilsUi::CompareObjNames(const void* p1, const void* p2)
{
    const auto* pObj1 = *static_cast<const srvlink2::CRZObj* const*>(p1);
    const auto* pObj2 = *static_cast<const srvlink2::CRZObj* const*>(p2);
    return pObj1->m_strName.CompareNoCase(pObj2->m_strName);
}

int CMiscUtilsUi::CompareInts(const void* p1, const void* p2)
{
    int n1 = 0;
    int n2 = 0;
    std::memcpy(&n1, p1, sizeof n1);
    std::memcpy(&n2, p2, sizeof n2);
    // A comparison, not a subtraction: far-apart values must not overflow.
    return (n1 > n2) - (n1 < n2);
}

int CMiscUtilsUi::CompareBusObjIndex(const void* p1, const void* p2)
{
    const int n1 = BusObjAt(p1)->m_nIndex;
    const int n2 = BusObjAt(p2)->m_nIndex;
    return (n1 > n2) - (n1 < n2);
}

int CMiscUtilsUi::CompareBusObjVarName(const void* p1, const void* p2)
{
    return BusObjAt(p1)->m_strVarName.CompareNoCase(BusObjAt(p2)->m_strVarName);
}

// The kind decides first and the name only breaks ties, so a CBusObjOut (rank 2) precedes a
// CBusObjTmp (rank 3) whatever their names. Rank -1 sorts ahead of the four known kinds.
int CMiscUtilsUi::CompareBusObjKindAndName(const void* p1, const void* p2)
{
    const int nRank1 = GetBusObjKindRank(BusObjAt(p1));
    const int nRank2 = GetBusObjKindRank(BusObjAt(p2));
    if (nRank1 != nRank2)
        return nRank1 < nRank2 ? -1 : 1;
    return CompareBusObjVarName(p1, p2);
}

// typeid matches the exact type, so an object of a class derived from CBusObjIn gets -1, not 1.
// The null test must come first, as typeid on a dereferenced null pointer throws.
int CMiscUtilsUi::GetBusObjKindRank(const CBusObjBase* pBusObj)
{
    if (pBusObj == nullptr)
        return -1;
    const std::type_info& type = typeid(*pBusObj);
    if (type == typeid(CBusObjBase))
        return 0;
    if (type == typeid(CBusObjIn))
        return 1;
    if (type == typeid(CBusObjOut))
        return 2;
    if (type == typeid(CBusObjTmp))
        return 3;
    return -1;
}

void CMiscUtilsUi::InitGridLogFont(LOGFONT& lf, UINT nIDHeight, int nDefault)
{
    const CString strHeight = LoadResString(nIDHeight);
    char* pEnd = nullptr;
    const long nHeight = std::strtol(strHeight.GetString(), &pEnd, 10);
    // strtol leaves pEnd at the start when it finds no number. Trailing text is accepted: "12 pt"
    // gives 12, while "0", "-5" and "abc" fall back to nDefault.
    const bool bNumber = !strHeight.IsEmpty() && pEnd != nullptr && pEnd != strHeight.GetString();
    FillLogFont(lf, bNumber && nHeight >= 1 ? static_cast<int>(nHeight) : nDefault);
}

void CMiscUtilsUi::FillLogFont(LOGFONT& lf, int nHeight)
{
    // Clears the fields not set below, such as the escapement and the face name, which would
    // otherwise keep the caller's old contents.
    std::memset(&lf, 0, sizeof lf);
    lf.lfHeight = nHeight;
    lf.lfWidth = 0;
    lf.lfWeight = FW_NORMAL;
    lf.lfItalic = FALSE;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = 2; // proof quality
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
}

void CMiscUtilsUi::CreateAppPalette()
{
    static constexpr std::array<COLORREF, kPaletteSize> kColors = {
        RGB(0, 0, 0),       RGB(128, 0, 0),     RGB(0, 128, 0),     RGB(128, 128, 0),   RGB(0, 0, 128),
        RGB(128, 0, 128),   RGB(0, 128, 128),   RGB(192, 192, 192), RGB(128, 128, 128), RGB(255, 0, 0),
        RGB(0, 255, 0),     RGB(255, 255, 0),   RGB(0, 0, 255),     RGB(255, 0, 255),   RGB(0, 255, 255),
        RGB(255, 255, 255), RGB(231, 231, 231), RGB(134, 134, 134), RGB(227, 227, 227), RGB(160, 160, 164),
        RGB(255, 255, 153), RGB(204, 236, 255), RGB(166, 202, 240), RGB(204, 0, 0),     RGB(192, 220, 192),
        RGB(0, 102, 102),   RGB(0, 0, 160),
    };
    ThePalette().colors = kColors;
    ThePalette().bCreated = true;
}

bool CMiscUtilsUi::HasAppPalette()
{
    return ThePalette().bCreated;
}

// Until CreateAppPalette has run, every entry is 0, which is black; HasAppPalette tells the two
// states apart.
const std::array<COLORREF, CMiscUtilsUi::kPaletteSize>& CMiscUtilsUi::GetAppPalette()
{
    return ThePalette().colors;
}

int CMiscUtilsUi::RealizePalette(CWnd* pWnd, BOOL)
{
    if (!ThePalette().bCreated || pWnd == nullptr || !::IsWindow(pWnd->GetSafeHwnd()))
        return 0;
    // Every display of this system shows colours as they are: no entry of
    // a logical palette has to be mapped, so nothing is redrawn.
    return 0;
}

// The tip is the link's end; the other corners lie 14 units back from it, 10 degrees to either
// side of the line. For (0,0) to (100,0) they are (86,-2) and (86,2), as the casts drop the
// fractions. If both ends coincide, atan2 gives 0 and the head points right.
void CMiscUtilsUi::GetArrowHead(int x1, int y1, int x2, int y2, POINT corners[3])
{
    const double a = std::atan2(static_cast<double>(y2 - y1), static_cast<double>(x2 - x1));
    const double d = 0.17453292222222222; // 10 degrees
    corners[0] = {x2, y2};
    corners[1] = {static_cast<LONG>(x2 - 14 * std::cos(a + d)), static_cast<LONG>(y2 - 14 * std::sin(a + d))};
    corners[2] = {static_cast<LONG>(x2 - 14 * std::cos(a - d)), static_cast<LONG>(y2 - 14 * std::sin(a - d))};
}

void CMiscUtilsUi::DrawArrow(CDC* pDC, bool bThick, int x1, int y1, int x2, int y2, bool bLine)
{
    if (pDC == nullptr)
        return;
    LinkPens& pens = ThePens();
    CPen* pOldPen = pDC->SelectObject(bThick ? &pens.thick : &pens.thin);
    CBrush* pOldBrush = pDC->SelectObject(bThick ? &pens.thickBrush : &pens.thinBrush);
    // Without bLine only the head is drawn, but the start point still matters, since it sets the
    // head's direction.
    if (bLine) {
        pDC->MoveTo(x1, y1);
        pDC->LineTo(x2, y2);
    }
    POINT corners[3];
    GetArrowHead(x1, y1, x2, y2, corners);
    pDC->Polygon(corners, 3);
    // The shared pens outlive the device context, so the old objects go back before returning;
    // otherwise the context would keep borrowed ones.
    pDC->SelectObject(pOldBrush);
    pDC->SelectObject(pOldPen);
}

void CMiscUtilsUi::DrawArc(CDC* pDC, bool bThick, int x1, int y1, int x2, int y2)
{
    if (pDC == nullptr)
        return;
    LinkPens& pens = ThePens();
    CPen* pOldPen = pDC->SelectObject(bThick ? &pens.thick : &pens.thin);
    CBrush* pOldBrush = pDC->SelectObject(bThick ? &pens.thickBrush : &pens.thinBrush);
    CRect rect(x1, y1, x2, y2);
    rect.NormalizeRect();
    // Widens the box by 25 on each side, so a vertical link still gets an ellipse: x1 = x2 = 100
    // gives a box from 75 to 125.
    rect.InflateRect(25, 0);
    // Arc runs counterclockwise by default. Starting at the larger y, the lower point on screen,
    // makes a vertical link bulge to the right whichever end is passed first.
    pDC->Arc(rect.left, rect.top, rect.right, rect.bottom, x1, std::max(y1, y2), x2, std::min(y1, y2));
    pDC->SelectObject(pOldBrush);
    pDC->SelectObject(pOldPen);
}

} // namespace mapwright
