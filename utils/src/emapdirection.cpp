// The mapping directions; each value loads its display text once, on first use.
#include <utils/emapdirection.h>

#include "utilsmain_p.h"
#include "utilsres.h"

#include <mutex>

namespace {

// ToString fills texts of shared constant values: one lock keeps that safe
// when several threads ask at once.
std::mutex g_textMutex;

} // namespace

int EMapDirection::m_nNextOrdinal = 0;

// Constructed in this order when the library loads: ids 0 to 3.
const EMapDirection EMapDirection::UNKNOWN(static_cast<UINT>(IDS_DIRECTION_UNKNOWN));
const EMapDirection EMapDirection::APP_TO_GEN(static_cast<UINT>(IDS_DIRECTION_APP_TO_GEN));
const EMapDirection EMapDirection::GEN_TO_APP(static_cast<UINT>(IDS_DIRECTION_GEN_TO_APP));
const EMapDirection EMapDirection::OTHER(static_cast<UINT>(IDS_DIRECTION_OTHER));

EMapDirection::EMapDirection(UINT nTextId) : m_nId(m_nNextOrdinal++), m_nTextId(nTextId) {}

EMapDirection::EMapDirection(const CString& strText) : m_nId(m_nNextOrdinal++), m_strText(strText), m_nTextId(0) {}

EMapDirection::EMapDirection(const EMapDirection& other) : m_nId(other.m_nId)
{
    const std::lock_guard<std::mutex> lock(g_textMutex);
    m_strText = other.m_strText;
    m_nTextId = other.m_nTextId;
}

EMapDirection& EMapDirection::operator=(const EMapDirection& other)
{
    if (this == &other)
        return *this;
    const std::lock_guard<std::mutex> lock(g_textMutex);
    m_nId = other.m_nId;
    m_strText = other.m_strText;
    m_nTextId = other.m_nTextId;
    return *this;
}

CString EMapDirection::ToString() const
{
    const std::lock_guard<std::mutex> lock(g_textMutex);
    if (m_nTextId != 0 && m_strText.IsEmpty()) {
        m_strText = UtilsLoadString(m_nTextId);
        m_nTextId = 0;
    }
    return m_strText;
}

bool EMapDirection::IsAppToGen() const
{
    return m_nId == APP_TO_GEN.m_nId;
}

EMapDirection EMapDirection::GetDirection(int nId)
{
    if (nId == APP_TO_GEN.m_nId)
        return APP_TO_GEN;
    if (nId == GEN_TO_APP.m_nId)
        return GEN_TO_APP;
    if (nId == OTHER.m_nId)
        return OTHER;
    return UNKNOWN;
}
