// The validation's share of the document that variable deletion uses: the
// check that the model's variable types still exist.
#include <mapwrightdoc/cmapwrightdoc.h>
#include <mapwrightdoc/czthbxserver.h>

namespace mapwright {

bool CMapwrightDoc::CheckBusObjTypes()
{
    for (INT_PTR i = 0; i < m_busObjs.GetSize(); ++i) {
        const CBusObjBase* pVar = m_busObjs[i];
        if (pVar == nullptr || dynamic_cast<const CBusObjTmp*>(pVar) != nullptr)
            continue;
        if (!GetServer().BusObjExists(pVar->m_strBOType, false))
            return false;
    }
    return true;
}

} // namespace mapwright
