// What the collaboration takes from its template: whether the template
// lacks compensation, and the template's highest transaction level as the
// range a collaboration without a bound partner may use.
#include <srvlink2/crzcolobj.h>
#include <srvlink2/crztemplate.h>

namespace srvlink2 {

int CRZColObj::IsCompensationMissing()
{
    CRZTemplate* pTemplate = GetTemplate();
    return pTemplate ? pTemplate->IsCompensationMissing() : 0;
}

int CRZColObj::TemplateTranLevelRange(CRange& range)
{
    if (IfromTemplate().IsEmpty())
        return 0;
    CRZTemplate* pTemplate = GetTemplate();
    if (pTemplate == nullptr)
        return 0;
    CString level = pTemplate->ImaxTranLevel();
    level.TrimRight();
    if (level.IsEmpty())
        return 0;
    for (long i = 0; i <= 3; ++i)
        if (level == GetTranLevelName(i)) {
            range.m_nLow = static_cast<int>(i);
            range.m_nHigh = 3;
            return 1;
        }
    return 0;
}

} // namespace srvlink2
