// The process-wide registry of object ids.
#include <blockwright/cobjectidregistry.h>

#include <charconv>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <new>

namespace blockwright {

CObjectIdRegistry::CObjectIdRegistry() : CMap(10)
{
    // The map does not grow its table, and a large activity holds tens of
    // thousands of ids: a table of 17 buckets made loading one quadratic.
    InitHashTable(16381);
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
    // Written with to_chars rather than Format: ids are made for every
    // object an activity reads or creates.
    for (;;) {
        char text[16] = "_";
        const char* const pEnd = std::to_chars(text + 1, text + sizeof text, m_nNextId++).ptr;
        const CString strId(text, static_cast<int>(pEnd - text));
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
    // NextFreeId has found the id not registered: entered without a second look-up.
    strId = pRegistry->NextFreeId();
    pRegistry->SetAt(strId, true);
    return strId;
}

bool ReleaseObjectId(const char* pszId)
{
    CObjectIdRegistry* pRegistry = GetObjectIdRegistry();
    return pRegistry != nullptr && pRegistry->Unregister(pszId);
}

} // namespace blockwright
