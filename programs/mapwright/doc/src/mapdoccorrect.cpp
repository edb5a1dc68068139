// Attribute-path correction and destination completeness, each one run of
// a CMapValidator after the connection check; and the rebuild of the
// operation index by destination that keeps the breakpoints on their
// operations when path texts change.
#include <mapwrightdoc/cmapwrightdoc.h>
#include <mapwrightdoc/czthbxserver.h>

#include "cmapvalidator.h"
#include "maplogic_p.h"

#include <afx/cmapstringtoptr.h>

#include <vector>

namespace mapwright {

void CMapwrightDoc::RebuildOpIndexKeepingBreakpoints()
{
    std::vector<COperationBase*> marked;
    for (POSITION pos = m_breakpoints.GetStartPosition(); pos != nullptr;) {
        CString strKey;
        void* pValue = nullptr;
        m_breakpoints.GetNextAssoc(pos, strKey, pValue);
        marked.push_back(static_cast<COperationBase*>(pValue));
    }
    m_breakpoints.RemoveAll();
    RebuildOpMap();
    for (COperationBase* pOperation : marked)
        if (FindOperationIndex(pOperation) >= 0)
            SetBreakpoint(pOperation->GetUniqueIdentifier());
}

bool CMapwrightDoc::CorrectOperationPaths(bool bAutoCorrect)
{
    if (!GetServer().CheckConnection(false))
        return false;
    CMapValidator validator(*this);
    return validator.CorrectOperationPaths(bAutoCorrect);
}

bool CMapwrightDoc::CheckDestinationCompleteness()
{
    if (!GetServer().CheckConnection(false))
        return false;
    // The report runs only with one of its preferences on.
    if (LogicPreference("ValidateVerb") || LogicPreference("ValidateKeyAttr") ||
        LogicPreference("ValidateRequiredAttr") || LogicPreference("ValidateChildBO")) {
        CMapValidator validator(*this);
        validator.CheckDestinations();
    }
    return false;
}

} // namespace mapwright
