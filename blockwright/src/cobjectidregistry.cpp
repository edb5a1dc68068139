// The process-wide registry of object ids.
#include <blockwright/cobjectidregistry.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <new>

namespace blockwright {

CObjectIdRegistry::CObjectIdRegistry() : CMap(10)
{
    InitHashTable(17);
}

bool CObjectIdRegistry::Contains(const char* pszId) const
{
    bool bValue = false;
    return Lookup(pszId, bValue) != FALSE;
}

bool CObjectIdRegistry::Register(const char* pszId)
{
    if (Contains(pszId))
        return false;
    SetAt(pszId, true);
    return true;
}

bool CObjectIdRegistry::Unregister(const char* pszId)
{
    return RemoveKey(pszId) != FALSE;
}

CString CObjectIdRegistry::NextFreeId()
{
    CString strId;
    for (;;) {
        strId.Format("_%d", m_nNextId++);
        if (!Contains(strId))
            return strId;
    }
}

CObjectIdRegistry* GetObjectIdRegistry()
{
    // Lives until the process ends: objects release their ids while static
    // objects of other libraries are being destroyed.
    static CObjectIdRegistry* pRegistry = new (std::nothrow) CObjectIdRegistry();
    return pRegistry;
}

CString GenerateObjectId()
{
    CString strId;
    CObjectIdRegistry* pRegistry = GetObjectIdRegistry();
    if (pRegistry == nullptr) {
        std::srand(static_cast<unsigned>(std::time(nullptr)));
        strId.Format("_%d", std::rand() % 32768);
        return strId;
    }
    strId = pRegistry->NextFreeId();
    pRegistry->Register(strId);
    return strId;
}

bool ReleaseObjectId(const char* pszId)
{
    CObjectIdRegistry* pRegistry = GetObjectIdRegistry();
    return pRegistry != nullptr && pRegistry->Unregister(pszId);
}

} // namespace blockwright
