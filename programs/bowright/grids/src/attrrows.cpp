/*
 * Does the arithmetic beneath the attribute grid: the column table, dotted row numbers such as
 * "2.3", attribute positions and the sort order. Row numbers are handled as text, where each dot
 * is one level of nesting and the part after the last dot is the place within its level.
 * BuildColumnTable has to run before GetColumn can return an entry; until then ColumnIndex hands
 * back its argument. Shifting and sorting work in place on the caller's arrays.
 */
#include <bowrightgrids/attrrows.h>

#include "bowrightgridsres.h"
#include "grids_p.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <vector>

using srvlink2::CBODefAttr;
using srvlink2::CBODefAttrArray;
using srvlink2::CRZBusObjDef;

namespace bowright {

namespace {

std::vector<std::unique_ptr<BOColumn>>& ColumnTable()
{
    static std::vector<std::unique_ptr<BOColumn>> table;
    return table;
}

} // namespace

const char* const BasicTypeNames[8] = {"Object", "Boolean", "Integer", "Float", "Double", "String", "Date", "LongText"};

// Reads a decimal number after leading blanks and an optional sign, and stops at the first other
// character: "-12x" gives -12, and null or text without digits gives 0.
long long LeadingNumber(const char* psz)
{
    if (psz == nullptr)
        return 0;
    while (std::isspace(static_cast<unsigned char>(*psz)))
        ++psz;
    bool negative = false;
    if (*psz == '+' || *psz == '-')
        negative = *psz++ == '-';
    long long value = 0;
    // Digits are taken only while the value is below 2 to the power of 50, so a long run of digits
    // cannot overflow the multiplication.
    while (std::isdigit(static_cast<unsigned char>(*psz)) && value < (1LL << 50))
        value = value * 10 + (*psz++ - '0');
    return negative ? -value : value;
}

void BuildColumnTable()
{
    auto& table = ColumnTable();
    if (!table.empty())
        return;
    for (int i = 0; i < kColumnCount; ++i) {
        auto column = std::make_unique<BOColumn>();
        // Column 0 has no title string, so the numbering starts at column 1: column 1 takes 61792
        // and column 3 takes 61794.
        column->m_strTitle = i == 0 ? CString() : GridString(IDS_ATTR_COL_TITLE_FIRST + i - 1);
        column->m_nColumn = i;
        table.push_back(std::move(column));
    }
    table[0]->m_nWidth = 25;
    for (int i = 1; i < kColumnCount; ++i)
        table[i]->m_nWidth = static_cast<int>(LeadingNumber(GridString(IDS_ATTR_COL_WIDTH_FIRST + i - 1)));
}

void FreeColumnTable()
{
    ColumnTable().clear();
}

const BOColumn* GetColumn(int nIndex)
{
    const auto& table = ColumnTable();
    if (nIndex < 0 || nIndex >= static_cast<int>(table.size()))
        return nullptr;
    return table[static_cast<size_t>(nIndex)].get();
}

int ColumnIndex(int nIndex)
{
    const BOColumn* column = GetColumn(nIndex);
    return column ? column->m_nColumn : nIndex;
}

bool IsBasicType(const CString& strType)
{
    // The loop starts at 1 because entry 0, "Object", must not count as a basic type.
    for (int i = 1; i < 8; ++i)
        if (strType.CompareNoCase(BasicTypeNames[i]) == 0)
            return true;
    return false;
}

COLORREF DepthColor(int nDepth)
{
    // Depth 17 is the last usable one, since 255 - 15 * 17 is 0 and a deeper row would make the
    // red part negative. Depth 2 gives RGB(225, 255, 255).
    const int d = std::clamp(nDepth, 0, 17);
    return RGB(255 - 15 * d, 255, 255);
}

// Counts up the last component only: "2.3" gives "2.4", "7" gives "8", and empty text starts a
// level with "1".
CString NextRowNumber(const CString& strPath)
{
    if (strPath.IsEmpty())
        return "1";
    const int dot = strPath.ReverseFind('.');
    const CString prefix = dot >= 0 ? strPath.Left(dot + 1) : CString();
    CString number;
    number.Format("%lld", LeadingNumber(strPath.Mid(dot + 1)) + 1);
    return prefix + number;
}

int LastNumberComponent(const CString& strPath)
{
    // Without a dot ReverseFind gives -1, so Mid(0) reads the whole text: "2.10" gives 10 and "7"
    // gives 7.
    const int dot = strPath.ReverseFind('.');
    return static_cast<int>(LeadingNumber(strPath.Mid(dot + 1)));
}

// Gives the number that follows the parent, which is where a row lands when it leaves its level:
// "2.3.1" gives "2.4" and "2.3" gives "3". A top-level number comes back unchanged.
CString NextParentNumber(const CString& strPath)
{
    const int dot = strPath.ReverseFind('.');
    if (dot < 0)
        return strPath;
    return NextRowNumber(strPath.Left(dot));
}

int NumberDepth(const CString& strPath)
{
    return static_cast<int>(std::count(strPath.GetString(), strPath.GetString() + strPath.GetLength(), '.'));
}

// Makes room for an insertion (bUp) or closes the gap after a removal: positions 1, 2, 3 shifted
// up from 2 become 1, 3, 4. The attribute being inserted or removed must be outside the array at
// that moment, because the test with >= would move it too.
void ShiftPositions(CBODefAttrArray* pAttrs, bool bUp, int nPosition)
{
    if (pAttrs == nullptr)
        return;
    for (INT_PTR i = 0; i < pAttrs->GetSize(); ++i) {
        CBODefAttr* attr = pAttrs->GetAt(i);
        if (attr->m_nPosition >= nPosition)
            attr->m_nPosition += bUp ? 1 : -1;
    }
}

// A position that no attribute has gives 0, the same value as a match at the first index.
int FindByPosition(int nPosition, CBODefAttrArray* pAttrs)
{
    if (pAttrs == nullptr)
        return 0;
    for (INT_PTR i = 0; i < pAttrs->GetSize(); ++i)
        if (pAttrs->GetAt(i)->m_nPosition == nPosition)
            return static_cast<int>(i);
    return 0;
}

int RowSpan(CBODefAttr* pAttr)
{
    // A collapsed or simple attribute takes one row. An open one adds the rows of the definition
    // in m_pParentDef, which here is the one shown beneath the attribute: three simple attributes
    // in it make a span of 4.
    if (pAttr == nullptr || pAttr->m_bSimpleType || !pAttr->m_bOpen || pAttr->m_pParentDef == nullptr)
        return 1;
    auto* def = static_cast<CRZBusObjDef*>(pAttr->m_pParentDef);
    int rows = 1;
    CBODefAttrArray* attrs = def->GetAttrs(0);
    for (INT_PTR i = 0; i < attrs->GetSize(); ++i)
        rows += RowSpan(attrs->GetAt(i));
    return rows;
}

int CompareTextNoCase(const CString& a, const CString& b, int nGreater, int nSmaller)
{
    const int cmp = a.CompareNoCase(b);
    return cmp > 0 ? nGreater : cmp < 0 ? nSmaller : 0;
}

int CompareAttributes(const CBODefAttr* a, const CBODefAttr* b, int nColumn, bool bDescending)
{
    auto* x = const_cast<CBODefAttr*>(a);
    auto* y = const_cast<CBODefAttr*>(b);
    auto ints = [](int p, int q) { return p > q ? 1 : p < q ? -1 : 0; };
    int result = 0;
    switch (nColumn) {
    case kColPosition: result = ints(x->m_nPosition, y->m_nPosition); break;
    case kColKey: result = ints(x->m_bKey, y->m_bKey); break;
    case kColForeignKey: result = ints(x->m_bForeignKey, y->m_bForeignKey); break;
    case kColRequired: result = ints(x->m_bRequired, y->m_bRequired); break;
    case kColName:
        result = CompareTextNoCase(x->name(srvlink2::RZ_NAME_FORM), y->name(srvlink2::RZ_NAME_FORM), 1, -1);
        break;
    case kColType: result = CompareTextNoCase(x->m_strType, y->m_strType, 1, -1); break;
    case kColCardinality: result = CompareTextNoCase(x->m_strCardinality, y->m_strCardinality, 1, -1); break;
    case kColMaxLength: result = CompareTextNoCase(x->m_strMaxLength, y->m_strMaxLength, 1, -1); break;
    case kColDefault: result = CompareTextNoCase(x->m_strDefault, y->m_strDefault, 1, -1); break;
    case kColAppInfo: result = CompareTextNoCase(x->m_strAppInfo, y->m_strAppInfo, 1, -1); break;
    case kColComments: result = CompareTextNoCase(x->m_strComments, y->m_strComments, 1, -1); break;
    default: result = 0; break;
    }
    // Negating the result keeps equal attributes at 0 in both directions, which std::sort needs
    // for a strict order.
    return bDescending ? -result : result;
}

// Only the order in the array changes; each m_nPosition stays as it is. Attributes that compare
// equal may end up in either order, as std::sort is not stable.
void SortAttributes(CRZBusObjDef* pDef)
{
    if (pDef == nullptr)
        return;
    CBODefAttrArray* attrs = pDef->GetAttrs(0);
    std::vector<CBODefAttr*> items(static_cast<size_t>(attrs->GetSize()));
    for (INT_PTR i = 0; i < attrs->GetSize(); ++i)
        items[static_cast<size_t>(i)] = attrs->GetAt(i);
    const int column = pDef->m_nSortColumn;
    const bool descending = pDef->m_bSortDescending != 0;
    std::sort(items.begin(), items.end(), [&](const CBODefAttr* a, const CBODefAttr* b) {
        return CompareAttributes(a, b, column, descending) < 0;
    });
    for (size_t i = 0; i < items.size(); ++i)
        attrs->SetAt(static_cast<INT_PTR>(i), items[i]);
}

} // namespace bowright
