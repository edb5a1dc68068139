#include <bowrightschema/cagentpropgrid.h>

#include "schema_p.h"

#include <bowrightschemares.h>

#include <srvlink2/agentproperty.h>

#include <gridkit/cgridcontrol.h>
#include <gridkit/cgridrange.h>
#include <gridkit/cgridstyle.h>

#include <afx/crect.h>

#include <algorithm>
#include <cstdlib>

namespace bowright {

namespace {

constexpr ROWCOL kNameCol = 1;
constexpr ROWCOL kValueCol = 2;
constexpr ROWCOL kTypeCol = 3;
constexpr ROWCOL kDescriptionCol = 4;
// Fractions of the client width, columns 0 to 4.
constexpr double kWidths[5] = {0.056, 0.18, 0.24, 0.14, 0.38};
// Several values of a cardinality-N property in one cell.
const char* const kValueSeparator = "; ";

bool IsManyValued(const srvlink2::AgentProperty& p)
{
    CString card = p.m_strCardinality;
    card.MakeUpper();
    return p.m_bIsMultiple && card == "N";
}

CString KeyedChoices(const CStringArray& values)
{
    CString list;
    for (INT_PTR i = 0; i < values.GetSize(); ++i)
        list += values[i] + "\t" + values[i] + "\n";
    return list;
}

} // namespace

BEGIN_MESSAGE_MAP(CAgentPropGrid, ZTGrid)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CAgentPropGrid::CAgentPropGrid() = default;
CAgentPropGrid::~CAgentPropGrid() = default;

CString CAgentPropGrid::TypeName(const CString& strType)
{
    CString text = strType;
    text.TrimLeft();
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    const bool number = end != static_cast<const char*>(text);
    if (!number || n < 0 || n > 11)
        return srvlink2::AgentValueTypeName(11);
    return srvlink2::AgentValueTypeName(static_cast<int>(n));
}

void CAgentPropGrid::OnGridInitialUpdate()
{
    ZTGrid::OnGridInitialUpdate();
}

void CAgentPropGrid::SetupGrid()
{
    SetColCount(4);
    SetStyleRange(CGridRange(0, kNameCol), CGridStyle().SetValue(SchemaString(IDS_PROPGRID_NAME)));
    SetStyleRange(CGridRange(0, kValueCol), CGridStyle().SetValue(SchemaString(IDS_PROPGRID_VALUE)));
    SetStyleRange(CGridRange(0, kTypeCol), CGridStyle().SetValue(SchemaString(IDS_PROPGRID_TYPE)));
    SetStyleRange(CGridRange(0, kDescriptionCol), CGridStyle().SetValue(SchemaString(IDS_PROPGRID_DESCRIPTION)));
    CRect rect;
    GetClientRect(&rect);
    // Room for a vertical scroll bar, so that the columns fit across.
    const int width = (rect.Width() > 100 ? rect.Width() : 500) - 18;
    for (ROWCOL c = 0; c <= 4; ++c) {
        m_aSetupWidths[c] = static_cast<int>(kWidths[c] * width);
        SetColWidth(c, c, m_aSetupWidths[c]);
    }
}

void CAgentPropGrid::OnSize(UINT nType, int cx, int cy)
{
    ZTGrid::OnSize(nType, cx, cy);
    if (m_aSetupWidths[1] == 0 || GetColCount() < 4 || cx <= 0)
        return;
    const int width = cx - 18;
    for (ROWCOL c = 0; c <= 4; ++c)
        SetColWidth(c, c, std::max(static_cast<int>(kWidths[c] * width), m_aSetupWidths[c]));
}

int CAgentPropGrid::ShowProperties(srvlink2::AgentPropArray* pProps, int bFromProfile)
{
    if (pProps == nullptr)
        return 1;
    if (GetColCount() < 4)
        return 2;
    const auto n = static_cast<ROWCOL>(pProps->GetSize());
    const BOOL locked = IsLockReadOnly();
    SetLockReadOnly(FALSE);
    if (!bFromProfile) {
        m_pShown = pProps;
        SetRowCount(n);
        if (n > 0)
            SetStyleRange(CGridRange(1, kValueCol, n, kValueCol), CGridStyle().SetValue(""));
        for (ROWCOL r = 1; r <= n; ++r) {
            const srvlink2::AgentProperty* p = pProps->GetAt(static_cast<INT_PTR>(r - 1));
            SetValueRange(CGridRange(r, kNameCol), p->m_strName);
            SetValueRange(CGridRange(r, kDescriptionCol), p->m_strDescription);
            SetValueRange(CGridRange(r, kTypeCol), TypeName(p->m_strValidType));
        }
    }
    for (INT_PTR i = 0; i < pProps->GetSize(); ++i) {
        const srvlink2::AgentProperty& p = *pProps->GetAt(i);
        const ROWCOL r = bFromProfile ? FindPropertyRow(p.m_strName, p.m_strValidType) : static_cast<ROWCOL>(i + 1);
        if (r == 0)
            continue;
        const CStringArray& values = bFromProfile ? p.m_actualValues : p.m_defaultValues;
        CGridStyle style;
        if (p.m_bIsMultiple && p.m_validValues.GetSize() > 0 && !IsManyValued(p)) {
            style.SetControl(GRID_IDS_CTRL_CBS_KEYED).SetChoiceList(KeyedChoices(p.m_validValues));
            style.SetValue(values.GetSize() > 0 ? values[0] : CString());
        } else {
            CString text;
            for (INT_PTR k = 0; k < values.GetSize(); ++k)
                text += (k > 0 ? CString(kValueSeparator) : CString()) + values[k];
            style.SetValue(text);
            style.SetControl(p.m_bIsHidden ? GRID_IDS_CTRL_PASSWORD : GRID_IDS_CTRL_EDIT);
            style.SetReadOnly(p.m_bIsReadOnly && !bFromProfile);
        }
        SetStyleRange(CGridRange(r, kValueCol), style);
    }
    SetLockReadOnly(locked);
    if (GetRowCount() > 0)
        for (ROWCOL c : {kNameCol, kTypeCol, kDescriptionCol})
            SetStyleRange(CGridRange(1, c, GetRowCount(), c), CGridStyle().SetReadOnly(TRUE));
    return 0;
}

srvlink2::AgentPropArray* CAgentPropGrid::CollectValues(srvlink2::AgentPropArray* pProps)
{
    srvlink2::AgentPropArray* shown = m_pShown != nullptr ? m_pShown : pProps;
    if (shown == nullptr)
        return pProps;
    const auto n = std::min<ROWCOL>(GetRowCount(), static_cast<ROWCOL>(shown->GetSize()));
    for (ROWCOL r = 1; r <= n; ++r) {
        srvlink2::AgentProperty& p = *shown->GetAt(static_cast<INT_PTR>(r - 1));
        p.m_actualValues.RemoveAll();
        const CString text = GetValueRowCol(r, kValueCol);
        if (IsManyValued(p)) {
            int start = 0;
            while (start <= text.GetLength()) {
                int end = text.Find(';', start);
                if (end < 0)
                    end = text.GetLength();
                CString one = text.Mid(start, end - start);
                one.Trim();
                if (!one.IsEmpty())
                    p.m_actualValues.Add(one);
                start = end + 1;
            }
        } else {
            p.m_actualValues.Add(text);
        }
        if (TypeName(p.m_strValidType) == "Boolean")
            for (INT_PTR k = 0; k < p.m_actualValues.GetSize(); ++k) {
                const CString v = p.m_actualValues[k];
                p.m_actualValues[k] = v.CompareNoCase("Yes") == 0 || v.CompareNoCase("true") == 0 ? "Yes" : "No";
            }
    }
    return shown;
}

ROWCOL CAgentPropGrid::FindPropertyRow(const CString& strName, const CString& strType)
{
    for (ROWCOL r = 1; r <= GetRowCount(); ++r)
        if (CGridCore::GetValueRowCol(r, kNameCol) == strName)
            return CGridCore::GetValueRowCol(r, kTypeCol) == TypeName(strType) ? r : 0;
    return 0;
}

void CAgentPropGrid::SetValueMaxLength(ROWCOL nRow, int nLength)
{
    if (nRow >= 1 && nRow <= GetRowCount())
        SetStyleRange(CGridRange(nRow, kValueCol), CGridStyle().SetMaxLength(nLength));
}

} // namespace bowright
